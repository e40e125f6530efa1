#include "data_backup.h"

#include "atomic_file.h"
#include "lifestyle_draft_store.h"
#include "preferences_schema.h"
#include "preferences_store_error.h"
#include "protected_files.h"
#include "record_rows.h"
#include "sqlite_file_names.h"
#include "stored_record.h"
#include "utils/local_date_time.h"
#include "write_target_refused.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kDailyPrefix = u"auto-";
constexpr QStringView kBeforeRestorePrefix = u"before-restore-";
constexpr QStringView kUnreadablePrefix = u"unreadable-before-restore-";
constexpr QStringView kRestorePrefix = u"restore-";
// A statement on an offered file that produces no row for this long is
// stopped: no query run on one sorts or materialises anything, so only a
// file made to hold us up gets there.
constexpr qint64 kStallLimitMs = 30'000;
// How long a restore waits for the stores' operations under way before it
// moves data that cannot be opened.
constexpr std::chrono::milliseconds kCloseWait{10'000};

using Pace = SqlitePreferencesStore::Pace;

// Why an offered file could not be read, from SQLite's error code.
DataBackup::Verdict verdictOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return DataBackup::Verdict::NotOurs;
    case SQLITE_CORRUPT:
    case SQLITE_INTERRUPT:
        return DataBackup::Verdict::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DataBackup::Verdict::Busy;
    default:
        return DataBackup::Verdict::Unreadable;
    }
}

// A connection of its own to a file that is not our live database: an
// offered backup, read only, or a copy of one made here, which it may
// write. Defensive from the start: SQLite's defensive mode, no trusted
// schema, no trigger or view run, a busy time-out for a file another
// program holds, and a stall limit on every statement.
class BackupFile final
{
public:
    enum class Mode { ReadOnly, OwnCopy };

    BackupFile(const QString &path, Mode mode, std::chrono::milliseconds busyTimeout)
        : m_busyTimeout(busyTimeout)
    {
        if (mode == Mode::OwnCopy) {
            open(SqliteFileNames::path(path), SQLITE_OPEN_READWRITE);
            return;
        }
        // A copy left in WAL mode needs a shared-memory file beside it; where
        // none can be made (a read-only folder, a full disk) an existing one
        // is only read, else the file is read as it is on disk.
        const QByteArray plain = SqliteFileNames::readOnlyUri(path, false);
        const QList<QByteArray> names{plain, plain + "&readonly_shm=1", SqliteFileNames::readOnlyUri(path, true)};
        for (const QByteArray &name : names) {
            if (name.endsWith("readonly_shm=1") && !QFileInfo::exists(path + u"-shm"_s))
                continue;
            if (name.endsWith("immutable=1") && QFileInfo(path + u"-wal"_s).size() > 0)
                break; // its log would be left out
            open(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            const int primary = m_rc & 0xff;
            if (m_db || (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_FULL
                         && primary != SQLITE_IOERR))
                return;
        }
    }
    ~BackupFile() { sqlite3_close(m_db); }
    Q_DISABLE_COPY_MOVE(BackupFile)

    sqlite3 *db() const { return m_db; }
    int openResult() const { return m_rc; }

    // Called within long statements: `pace` may wait, and abandons the
    // statement with false.
    void setPace(Pace pace) { m_pace = std::move(pace); }
    // A new statement starts: its stall limit counts from now.
    void restartClock() { m_sinceRow.start(); }

    int exec(const char *sql)
    {
        restartClock();
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    }

private:
    void open(const QByteArray &name, int flags)
    {
        m_rc = sqlite3_open_v2(name.constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (m_rc == SQLITE_OK) {
            sqlite3_extended_result_codes(m_db, 1);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
            sqlite3_busy_timeout(m_db, int(m_busyTimeout.count()));
            sqlite3_progress_handler(m_db, 10'000, &BackupFile::progress, this);
            // SQLite reads the header here: a file that is not a database is
            // SQLITE_NOTADB, and nothing has been written to it.
            m_rc = exec("PRAGMA cell_size_check=ON; SELECT count(*) FROM sqlite_schema");
        }
        if (m_rc != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }

    static int progress(void *file)
    {
        auto *self = static_cast<BackupFile *>(file);
        if (self->m_sinceRow.isValid() && self->m_sinceRow.elapsed() > kStallLimitMs)
            return 1;
        return self->m_pace && !self->m_pace() ? 1 : 0;
    }

    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_OK;
    std::chrono::milliseconds m_busyTimeout;
    Pace m_pace;
    QElapsedTimer m_sinceRow;
};

// Steps a statement of `file`, handing each row to `row`; the SQLite
// result at the end (SQLITE_DONE when every row was read).
template <typename Row>
int eachRow(BackupFile &file, const char *sql, Row row)
{
    sqlite3_stmt *statement = nullptr;
    file.restartClock();
    int rc = sqlite3_prepare_v2(file.db(), sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            row(statement);
            file.restartClock();
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_OK ? SQLITE_DONE : rc;
}

QByteArray columnBytes(sqlite3_stmt *statement, int index)
{
    return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)),
                      sqlite3_column_bytes(statement, index));
}

bool passesQuickCheck(BackupFile &file, int *rc)
{
    bool ok = false;
    *rc = eachRow(file, "PRAGMA quick_check(1)", [&ok](sqlite3_stmt *check) {
        ok = QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))) == "ok";
    });
    return ok;
}

// The schema of an offered file, read in the transaction open on it.
DataBackup::Verdict schemaVerdict(BackupFile &file, PreferencesSchema::State *state)
{
    try {
        *state = PreferencesSchema::inspect(file.db());
        switch (*state) {
        case PreferencesSchema::State::Empty:
        case PreferencesSchema::State::Foreign:
            return DataBackup::Verdict::NotOurs;
        case PreferencesSchema::State::Newer:
            return DataBackup::Verdict::Newer;
        case PreferencesSchema::State::Unmarked:
        case PreferencesSchema::State::Older:
        case PreferencesSchema::State::Marked:
            break;
        }
        return PreferencesSchema::isExactlyOurs(file.db(), *state) ? DataBackup::Verdict::Ours
                                                                   : DataBackup::Verdict::NotOurs;
    } catch (const PreferencesStoreError &) {
        const DataBackup::Verdict verdict = verdictOf(sqlite3_extended_errcode(file.db()));
        return verdict == DataBackup::Verdict::Unreadable ? DataBackup::Verdict::Damaged : verdict;
    }
}

// A record row's list columns, as this version makes them.
struct ColumnsOf
{
    RecordTable table;
    qint64 seq;
    RecordColumns columns;
};

// Reads every record of a file whose schema is ours, one at a time, as the
// stores would read it; with `columns`, also gives each record's list
// columns as they are made now. The result's verdict is Ours, or the read's
// failure.
DataBackup::Inspection readRecords(BackupFile &file, PreferencesSchema::State state,
                                   std::vector<ColumnsOf> *columns = nullptr)
{
    DataBackup::Inspection inspection;
    QByteArray values[2];
    bool hasValue[2] = {false, false};
    bool lifestyleUnreadable = false;
    const QByteArray lifestyleKey = LifestyleDraftStore::keyFor(LifestyleDraftStore::kProfileId.toString()).toUtf8();
    int rc = eachRow(file, "SELECT key, value FROM preferences ORDER BY rowid", [&](sqlite3_stmt *row) {
        const QByteArray key = columnBytes(row, 0);
        RecordTable table;
        if (StoredRecords::isValueKey(QString::fromUtf8(key), &table)) {
            values[int(table)] = columnBytes(row, 1);
            hasValue[int(table)] = true;
        } else if (key == lifestyleKey) {
            try {
                (void)LifestyleDraftStore::fromStoredText(columnBytes(row, 1));
            } catch (const std::exception &) {
                lifestyleUnreadable = true;
            }
        }
    });
    if (rc != SQLITE_DONE) {
        inspection.verdict = verdictOf(rc);
        return inspection;
    }
    for (const RecordTable table : {RecordTable::SavedHearings, RecordTable::PhoneDrafts}) {
        int records = 0;
        int unreadable = 0;
        if (hasValue[int(table)]) {
            // Stored the earlier way: the stores read this text, not the rows.
            const RecordRows::ValueCount count = RecordRows::countValue(table, values[int(table)]);
            records = count.records;
            unreadable = count.unreadable;
            values[int(table)].clear();
        } else if (state == PreferencesSchema::State::Marked) {
            const QByteArray sql = QByteArray("SELECT seq, record_key, record FROM ")
                + PreferencesSchema::tableName(table) + " ORDER BY seq";
            rc = eachRow(file, sql.constData(), [&](sqlite3_stmt *row) {
                ++records;
                try {
                    StoredRecord checked = RecordRows::checkedRow(table, QString::fromUtf8(columnBytes(row, 1)),
                                                                  columnBytes(row, 2), QString());
                    if (columns)
                        columns->push_back({table, sqlite3_column_int64(row, 0), std::move(checked.columns)});
                } catch (const std::exception &) {
                    ++unreadable;
                }
            });
            if (rc != SQLITE_DONE) {
                inspection.verdict = verdictOf(rc);
                return inspection;
            }
        }
        (table == RecordTable::SavedHearings ? inspection.savedCount : inspection.draftCount) = records;
        inspection.unreadableRecords += unreadable;
    }
    if (lifestyleUnreadable)
        ++inspection.unreadableRecords;
    inspection.verdict = inspection.unreadableRecords > 0 ? DataBackup::Verdict::UnreadableRecords
                                                          : DataBackup::Verdict::Ours;
    return inspection;
}

// The whole check of an offered file or of a copy of one, in the read
// transaction open on it: schema, integrity, every record.
DataBackup::Inspection checkFile(BackupFile &file, std::vector<ColumnsOf> *columns = nullptr,
                                 PreferencesSchema::State *stateOut = nullptr)
{
    DataBackup::Inspection inspection;
    PreferencesSchema::State state = PreferencesSchema::State::Empty;
    inspection.verdict = schemaVerdict(file, &state);
    if (stateOut)
        *stateOut = state;
    if (inspection.verdict != DataBackup::Verdict::Ours)
        return inspection;
    int rc = SQLITE_OK;
    if (!passesQuickCheck(file, &rc)) {
        const DataBackup::Verdict failed = rc == SQLITE_DONE ? DataBackup::Verdict::Damaged : verdictOf(rc);
        inspection.verdict = failed == DataBackup::Verdict::Unreadable ? DataBackup::Verdict::Damaged : failed;
        return inspection;
    }
    return readRecords(file, state, columns);
}

DataBackup::Inspection unopened(const BackupFile &file)
{
    DataBackup::Inspection inspection;
    inspection.verdict = verdictOf(file.openResult());
    return inspection;
}

QString stampOf(const LocalDateTime &now)
{
    return u"%1%2%3-%4%5%6"_s.arg(now.year(), 4, 10, QLatin1Char('0'))
        .arg(now.month(), 2, 10, QLatin1Char('0'))
        .arg(now.day(), 2, 10, QLatin1Char('0'))
        .arg(now.hour(), 2, 10, QLatin1Char('0'))
        .arg(now.minute(), 2, 10, QLatin1Char('0'))
        .arg(now.second(), 2, 10, QLatin1Char('0'));
}

// A name for the part of a copy on its way to `target`, of its own so that
// two copies of the program never write one file.
QString partFor(const QString &target)
{
    return target + u'.' + QString::number(QRandomGenerator::global()->generate(), 16) + u".part"_s;
}

// Removes a database file of ours with SQLite's files beside it; with
// `journalsOnly` the file itself stays.
void removeDatabaseFiles(const QString &path, bool journalsOnly = false)
{
    if (!journalsOnly)
        QFile::remove(path);
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(path + suffix);
}

// Whether another copy of the program is writing the part at `path` (it
// holds a write lock on it until the part has its name).
bool isBeingWritten(const QString &path)
{
    sqlite3 *db = nullptr;
    bool busy = false;
    if (sqlite3_open_v2(SqliteFileNames::path(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        busy = (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) & 0xff) == SQLITE_BUSY;
    sqlite3_close(db); // rolls back
    return busy;
}

// Removes the parts that copies killed on their way left in `folder`
// (those of `patterns`), except one that another copy is writing now.
void removeLeftovers(const QString &folder, const QStringList &patterns)
{
    for (const QString &name : QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden)) {
        const QString path = folder + u'/' + name;
        if (!isBeingWritten(path))
            removeDatabaseFiles(path);
    }
}

// The parts of our own copies into the backups folder.
QStringList backupsFolderParts()
{
    return {kDailyPrefix + u"*.part"_s, kBeforeRestorePrefix + u"*.part"_s, kUnreadablePrefix + u"*.part"_s,
            kRestorePrefix + u"*.part"_s};
}

// A copy of the data at `target` (the caller checked that it may be
// written there): copied to a part, checked, and renamed over `target`.
void writeCopy(SqlitePreferencesStore &store, const QString &target, const Pace &pace)
{
    const QString partial = partFor(target);
    const auto removePart = qScopeGuard([&partial] { removeDatabaseFiles(partial); });
    if (!store.copyTo(partial, pace)) {
        // The copy is the data page for page: a copy that fails the check
        // is data that fails it, unless the check of the data itself passes
        // (the copy's own disk failed).
        bool damaged = false;
        try {
            damaged = !store.passesIntegrityCheck(pace);
        } catch (const PreferencesStoreError &) {
        }
        if (damaged)
            store.reportDamaged();
        throw PreferencesStoreError(u"the copy at %1 does not check"_s.arg(partial),
                                    damaged ? PreferencesStoreError::Reason::Damaged
                                            : PreferencesStoreError::Reason::Unavailable);
    }
    if (!AtomicFile::replace(partial, target))
        throw PreferencesStoreError(u"cannot move the copy to %1"_s.arg(target));
}

QString freeName(const QString &folder, const QString &prefix, const QString &stamp)
{
    QString path = folder + u'/' + prefix + stamp + u'.' + DataBackup::kExtension;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + u'/' + prefix + stamp + u'-' + QString::number(n) + u'.' + DataBackup::kExtension;
    return path;
}

// Copies the offered `file` once to `copy` in one read transaction of it,
// after checking that its schema is ours in the same transaction.
DataBackup::Inspection copyOffered(const QString &file, const QString &copy, std::chrono::milliseconds busyTimeout,
                                   bool *noRoom)
{
    BackupFile source(file, BackupFile::Mode::ReadOnly, busyTimeout);
    if (!source.db())
        return unopened(source);
    DataBackup::Inspection inspection;
    int rc = source.exec("BEGIN; SELECT count(*) FROM sqlite_schema");
    if (rc != SQLITE_OK) {
        inspection.verdict = verdictOf(rc);
        return inspection;
    }
    const auto endRead = qScopeGuard([&source] { source.exec("ROLLBACK"); });
    PreferencesSchema::State state;
    inspection.verdict = schemaVerdict(source, &state);
    if (inspection.verdict != DataBackup::Verdict::Ours)
        return inspection;
    sqlite3 *target = nullptr;
    rc = sqlite3_open_v2(SqliteFileNames::path(copy).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(target, 1);
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", source.db(), "main");
        if (backup) {
            source.restartClock();
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        } else {
            rc = sqlite3_extended_errcode(target);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        // A failure of the copy's own disk (no room, an input/output
        // error) is ours, not the offered file's.
        const int written = sqlite3_extended_errcode(target);
        if (rc != SQLITE_OK && (SqlitePreferencesStore::isNoRoomError(written) || (written & 0xff) == SQLITE_IOERR))
            *noRoom = true;
    } else {
        *noRoom = true;
    }
    if (sqlite3_close(target) != SQLITE_OK && rc == SQLITE_OK)
        *noRoom = true;
    if (rc != SQLITE_OK && !*noRoom)
        inspection.verdict = verdictOf(rc);
    return inspection;
}

// Moves a database and SQLite's files beside it to `to`; on failure
// nothing has moved.
bool moveWithJournals(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    QStringList moved;
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        if (!QFileInfo::exists(from + suffix))
            continue;
        if (!QFile::rename(from + suffix, to + suffix)) {
            // A log left beside the new file would be read into it.
            for (const QString &back : std::as_const(moved))
                QFile::rename(to + back, from + back);
            QFile::rename(to, from);
            return false;
        }
        moved.append(suffix);
    }
    return true;
}

enum class Prepared { Ready, Refused, NotNow };

// Checks the copy of an offered file in one write transaction of it and
// makes each record's list columns as this version makes them. `offered`
// gets what the check found.
Prepared prepareCopy(const QString &path, std::chrono::milliseconds busyTimeout, DataBackup::Inspection *offered)
{
    BackupFile copy(path, BackupFile::Mode::OwnCopy, busyTimeout);
    if (!copy.db() || copy.exec("BEGIN IMMEDIATE") != SQLITE_OK)
        return Prepared::NotNow;
    const auto rollback = qScopeGuard([&copy] {
        if (!sqlite3_get_autocommit(copy.db()))
            copy.exec("ROLLBACK");
    });
    std::vector<ColumnsOf> columns;
    *offered = checkFile(copy, &columns);
    if (offered->verdict != DataBackup::Verdict::Ours)
        return offered->verdict == DataBackup::Verdict::Unreadable ? Prepared::NotNow : Prepared::Refused;
    for (const RecordTable table : {RecordTable::SavedHearings, RecordTable::PhoneDrafts}) {
        const QByteArray sql = QByteArray("UPDATE ") + PreferencesSchema::tableName(table)
            + " SET name = ?2, furigana = ?3, telephone = ?4, phone_digits = ?5, site = ?6, updated_at = ?7, "
              "step = ?8, attachments = ?9, search_text = ?10 WHERE seq = ?1";
        sqlite3_stmt *update = nullptr;
        bool done = true;
        for (const ColumnsOf &row : columns) {
            if (row.table != table)
                continue;
            if (!update && sqlite3_prepare_v2(copy.db(), sql.constData(), -1, &update, nullptr) != SQLITE_OK) {
                done = false;
                break;
            }
            const RecordColumns &c = row.columns;
            sqlite3_bind_int64(update, 1, row.seq);
            int index = 2;
            for (const QString *text : {&c.name, &c.furigana, &c.telephone, &c.phoneDigits, &c.site, &c.updatedAt, &c.step}) {
                const QByteArray utf8 = text->toUtf8();
                sqlite3_bind_text(update, index++, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_int(update, 9, c.attachments);
            const QByteArray search = c.searchText.toUtf8();
            sqlite3_bind_text(update, 10, search.constData(), int(search.size()), SQLITE_TRANSIENT);
            copy.restartClock();
            done = sqlite3_step(update) == SQLITE_DONE;
            sqlite3_reset(update);
            if (!done)
                break;
        }
        sqlite3_finalize(update);
        if (!done)
            return Prepared::NotNow;
    }
    return copy.exec("COMMIT") == SQLITE_OK ? Prepared::Ready : Prepared::NotNow;
}

} // namespace

namespace DataBackup {

Inspection inspect(const QString &file, std::chrono::milliseconds busyTimeout)
{
    if (!QFileInfo(file).isFile())
        return {}; // Unreadable
    BackupFile source(file, BackupFile::Mode::ReadOnly, busyTimeout);
    if (!source.db())
        return unopened(source);
    // One read transaction: a file written meanwhile is read as one state.
    const int rc = source.exec("BEGIN; SELECT count(*) FROM sqlite_schema");
    if (rc != SQLITE_OK) {
        Inspection inspection;
        inspection.verdict = verdictOf(rc);
        return inspection;
    }
    const auto endRead = qScopeGuard([&source] { source.exec("ROLLBACK"); });
    return checkFile(source);
}

QString folderFor(const SqlitePreferencesStore &store)
{
    return ProtectedFiles::backupsFolder(store.path());
}

void write(SqlitePreferencesStore &store, const QString &target, const Pace &pace)
{
    if (ProtectedFiles::covers(store, target))
        throw WriteTargetRefused(u"%1 is the data or one of its copies"_s.arg(target));
    const QFileInfo info(target);
    removeLeftovers(info.absolutePath(), {info.fileName() + u".part"_s, info.fileName() + u".*.part"_s});
    writeCopy(store, target, pace);
}

Restore restore(SqlitePreferencesStore &store, const QString &file, const LocalDateTime &now,
                std::chrono::milliseconds busyTimeout)
{
    Restore outcome;
    outcome.result = Restore::Result::NotNow;
    if (!QFileInfo(file).isFile()) {
        outcome.result = Restore::Result::Refused;
        return outcome;
    }
    const QString folder = folderFor(store);
    // A restore that does not happen leaves no folder it made.
    const bool hadFolder = QFileInfo::exists(folder);
    const auto removeFolder = qScopeGuard([&] {
        if (!hadFolder)
            QDir().rmdir(folder);
    });
    if (!QDir().mkpath(folder))
        return outcome;
    removeLeftovers(folder, backupsFolderParts());
    const QString stamp = stampOf(now);

    // 1. The offered file, copied once and then checked as the copy: a file
    // changing meanwhile gives one of its states, never a mix.
    const QString offeredCopy = partFor(folder + u'/' + kRestorePrefix + stamp + u'.' + kExtension);
    const auto removeCopy = qScopeGuard([&offeredCopy] { removeDatabaseFiles(offeredCopy); });
    bool noRoom = false;
    outcome.offered = copyOffered(file, offeredCopy, busyTimeout, &noRoom);
    if (noRoom)
        return outcome;
    if (outcome.offered.verdict != Verdict::Ours) {
        outcome.result = Restore::Result::Refused;
        return outcome;
    }
    switch (prepareCopy(offeredCopy, busyTimeout, &outcome.offered)) {
    case Prepared::Ready:
        break;
    case Prepared::Refused:
        outcome.result = Restore::Result::Refused;
        return outcome;
    case Prepared::NotNow:
        return outcome;
    }

    // 2. Data that opens is kept as a copy, then replaced in one transaction.
    std::optional<PreferencesStoreError::Reason> broken;
    try {
        (void)store.isReadOnly();
    } catch (const PreferencesStoreError &error) {
        if (error.reason() == PreferencesStoreError::Reason::Unavailable)
            return outcome; // locked, no room, an input/output error: nothing is moved
        broken = error.reason();
    }
    if (!broken) {
        const QString kept = freeName(folder, kBeforeRestorePrefix.toString(), stamp);
        try {
            writeCopy(store, kept, {});
        } catch (const PreferencesStoreError &error) {
            if (error.reason() != PreferencesStoreError::Reason::Damaged)
                return outcome;
            broken = error.reason();
        }
        if (!broken) {
            if (!store.replaceFrom(offeredCopy)) {
                QFile::remove(kept);
                AtomicFile::syncFolder(folder);
                return outcome;
            }
            outcome.result = Restore::Result::Restored;
            outcome.kept = kept;
            return outcome;
        }
    }

    // 3. Data that positively is not ours, or damaged: a new database made
    // from the copy takes its place, and it is moved aside as it is, its
    // journals with it.
    const QString fresh = partFor(folder + u'/' + kRestorePrefix + stamp + u"-new."_s + kExtension);
    const auto removeFresh = qScopeGuard([&fresh] { removeDatabaseFiles(fresh); });
    {
        SqlitePreferencesStore made(fresh);
        if (!made.replaceFrom(offeredCopy))
            return outcome;
    } // closed: its log is in it, and gone
    removeDatabaseFiles(fresh, true);
    if (!AtomicFile::sync(fresh))
        return outcome;
    const QString live = store.path();
    const QString kept = freeName(folder, kUnreadablePrefix.toString(), stamp);
    bool movedAside = false;
    bool placed = false;
    const bool ran = store.runWithDataClosed(kCloseWait, [&] {
        if (!moveWithJournals(live, kept))
            return; // another program has it open: nothing moved
        movedAside = true;
        if (QFile::rename(fresh, live)) {
            placed = true;
        } else if (moveWithJournals(kept, live)) {
            movedAside = false;
        }
        AtomicFile::syncFolder(folder);
        AtomicFile::syncFolder(QFileInfo(live).absolutePath());
    });
    if (!ran || (!movedAside && !placed))
        return outcome;
    outcome.result = placed ? Restore::Result::Restored : Restore::Result::Failed;
    outcome.kept = kept;
    return outcome;
}

QStringList dailyCopies(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({kDailyPrefix + u"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]."_s + kExtension}, QDir::Files,
                                                     QDir::Name | QDir::Reversed);
    QStringList paths;
    for (const QString &name : names)
        paths.append(folder + u'/' + name);
    return paths;
}

std::optional<QString> keepDailyCopy(SqlitePreferencesStore &store, QDate today, const Pace &pace)
{
    // Nothing to keep, and the store must not be made just for a copy.
    if (!QFileInfo::exists(store.path()))
        return std::nullopt;
    const QString folder = folderFor(store);
    const QString name = kDailyPrefix + today.toString(u"yyyy-MM-dd"_s) + u'.' + kExtension;
    const QString path = folder + u'/' + name;
    std::optional<QString> made;
    if (!QFileInfo::exists(path)) {
        if (!QDir().mkpath(folder))
            throw PreferencesStoreError(u"cannot create %1"_s.arg(folder));
        removeLeftovers(folder, backupsFolderParts());
        writeCopy(store, path, pace);
        made = path;
    }
    const QStringList copies = dailyCopies(folder);
    for (qsizetype i = kDailyCopiesKept; i < copies.size(); ++i)
        QFile::remove(copies.at(i));
    if (made)
        AtomicFile::syncFolder(folder);
    return made;
}

} // namespace DataBackup
