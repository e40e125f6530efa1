#include "data_backup.h"

#include "preferences_schema.h"
#include "preferences_store_error.h"
#include "sqlite_file_names.h"
#include "sqlite_preferences_store.h"
#include "stored_record.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/local_date_time.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kDailyPrefix = u"auto-";
constexpr QStringView kBeforeRestorePrefix = u"before-restore-";

// A read-only connection of its own to a file that is not our live database.
class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const QString &path)
    {
        // A copy left in WAL mode needs a shared-memory file beside it; where
        // none can be made, the file is read as it is on disk.
        for (const bool immutable : {false, true}) {
            const QByteArray uri = SqliteFileNames::readOnlyUri(path, immutable);
            m_rc = sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (m_rc == SQLITE_OK) {
                sqlite3_extended_result_codes(m_db, 1);
                m_rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
            }
            if (m_rc == SQLITE_OK)
                return;
            sqlite3_close(m_db);
            m_db = nullptr;
            if ((m_rc & 0xff) != SQLITE_CANTOPEN && (m_rc & 0xff) != SQLITE_READONLY)
                return;
        }
    }
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    Q_DISABLE_COPY_MOVE(ReadOnlyFile)

    sqlite3 *db() const { return m_db; }
    int openResult() const { return m_rc; }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_OK;
};

bool passesQuickCheck(sqlite3 *db)
{
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        return false;
    }
    const bool ok = sqlite3_step(check) == SQLITE_ROW
        && QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return ok;
}

// Every row of the table, or nullopt when it cannot be read.
std::optional<QList<std::pair<QByteArray, QByteArray>>> allRows(sqlite3 *db)
{
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY rowid", -1, &select, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(select);
        return std::nullopt;
    }
    QList<std::pair<QByteArray, QByteArray>> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto column = [select](int i) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(select, i)),
                              sqlite3_column_bytes(select, i));
        };
        rows.append({column(0), column(1)});
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

// A record table's rows put together as its value, or nullopt when they
// cannot be read.
std::optional<QByteArray> recordValue(sqlite3 *db, RecordTable table)
{
    const QByteArray sql = QByteArray("SELECT record_key, record FROM ") + PreferencesSchema::tableName(table)
        + " ORDER BY seq";
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return std::nullopt;
    }
    StoredRecords::ValueWriter writer(table);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto column = [select](int i) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(select, i)),
                              sqlite3_column_bytes(select, i));
        };
        writer.add(QString::fromUtf8(column(0)), column(1));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return writer.finish();
}

// Moves `from` to `to`, replacing a file there.
bool replaceFile(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonical = first.canonicalFilePath();
    if (!canonical.isEmpty() && canonical == second.canonicalFilePath())
        return true;
#ifdef Q_OS_WIN
    return first.absoluteFilePath().compare(second.absoluteFilePath(), Qt::CaseInsensitive) == 0;
#else
    return first.absoluteFilePath() == second.absoluteFilePath();
#endif
}

// Whether `target` is the live database or one of SQLite's files beside it.
bool isLiveFile(const SqlitePreferencesStore &store, const QString &target)
{
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        if (sameFile(target, store.path() + suffix))
            return true;
    }
    return false;
}

} // namespace

namespace DataBackup {

Contents read(const QString &file)
{
    Contents contents;
    const QFileInfo info(file);
    if (!info.isFile())
        return contents; // Unreadable
    const ReadOnlyFile source(file);
    if (!source.db()) {
        const int primary = source.openResult() & 0xff;
        contents.verdict = primary == SQLITE_NOTADB ? Verdict::NotOurs
            : primary == SQLITE_CORRUPT             ? Verdict::Damaged
                                                    : Verdict::Unreadable;
        return contents;
    }
    PreferencesSchema::State state;
    try {
        state = PreferencesSchema::inspect(source.db());
    } catch (const PreferencesStoreError &) {
        contents.verdict = passesQuickCheck(source.db()) ? Verdict::Unreadable : Verdict::Damaged;
        return contents;
    }
    switch (state) {
    case PreferencesSchema::State::Empty:
    case PreferencesSchema::State::Foreign:
        contents.verdict = Verdict::NotOurs;
        return contents;
    case PreferencesSchema::State::Newer:
        contents.verdict = Verdict::Newer;
        return contents;
    case PreferencesSchema::State::Unmarked:
    case PreferencesSchema::State::Older:
    case PreferencesSchema::State::Marked:
        break;
    }
    if (!passesQuickCheck(source.db())) {
        contents.verdict = Verdict::Damaged;
        return contents;
    }
    std::optional<QList<std::pair<QByteArray, QByteArray>>> rows = allRows(source.db());
    if (!rows) {
        contents.verdict = Verdict::Damaged;
        return contents;
    }
    // The record tables as the values they once were, so that a copy reads
    // (and restores) the same whichever version wrote it.
    if (state == PreferencesSchema::State::Marked) {
        for (const RecordTable table : {RecordTable::SavedHearings, RecordTable::PhoneDrafts}) {
            const QByteArray key = StoredRecords::valueKey(table).toUtf8();
            const bool stored = std::any_of(rows->cbegin(), rows->cend(), [&key](const auto &row) { return row.first == key; });
            if (stored)
                continue;
            std::optional<QByteArray> value = recordValue(source.db(), table);
            if (!value) {
                contents.verdict = Verdict::Damaged;
                return contents;
            }
            rows->append({key, std::move(*value)});
        }
    }
    contents.verdict = Verdict::Ours;
    contents.rows = std::move(*rows);
    return contents;
}

std::optional<int> entryCount(const Contents &contents, QStringView key)
{
    const QByteArray name = key.toUtf8();
    const auto it = std::find_if(contents.rows.begin(), contents.rows.end(),
                                 [&name](const auto &row) { return row.first == name; });
    if (it == contents.rows.end())
        return 0;
    try {
        const Json value = JsonUtil::parse(std::string_view(it->second.constData(), size_t(it->second.size())),
                                           QString());
        if (!value.is_array() && !value.is_object())
            return std::nullopt;
        return int(value.size());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString folderFor(const SqlitePreferencesStore &store)
{
    return QFileInfo(store.path()).absolutePath() + u"/backups"_s;
}

void write(SqlitePreferencesStore &store, const QString &target)
{
    if (isLiveFile(store, target))
        throw PreferencesStoreError(u"%1 is the data itself"_s.arg(target));
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    try {
        store.copyTo(partial);
        // The copy must read back as a whole copy of ours before it takes the name.
        const Contents check = read(partial);
        if (check.verdict != Verdict::Ours)
            throw PreferencesStoreError(u"the copy at %1 does not read back"_s.arg(partial));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!replaceFile(partial, target)) {
        QFile::remove(partial);
        throw PreferencesStoreError(u"cannot move the copy to %1"_s.arg(target));
    }
}

QString restore(SqlitePreferencesStore &store, const Contents &source, const LocalDateTime &now)
{
    if (source.verdict != Verdict::Ours)
        throw PreferencesStoreError(u"not a readable copy of ours"_s);
    const QString folder = folderFor(store);
    if (!QDir().mkpath(folder))
        throw PreferencesStoreError(u"cannot create %1"_s.arg(folder));
    const QString stamp = u"%1%2%3-%4%5%6"_s.arg(now.year(), 4, 10, QLatin1Char('0'))
                              .arg(now.month(), 2, 10, QLatin1Char('0'))
                              .arg(now.day(), 2, 10, QLatin1Char('0'))
                              .arg(now.hour(), 2, 10, QLatin1Char('0'))
                              .arg(now.minute(), 2, 10, QLatin1Char('0'))
                              .arg(now.second(), 2, 10, QLatin1Char('0'));
    bool opens = true;
    try {
        (void)store.isReadOnly();
    } catch (const PreferencesStoreError &) {
        opens = false;
    }
    // Data that cannot be opened (damaged, not a database, another
    // program's) is moved aside as it is, journals included, and the restore
    // starts a new file in its place.
    const QString prefix = opens ? kBeforeRestorePrefix.toString() : u"unreadable-"_s + kBeforeRestorePrefix;
    QString kept = folder + u'/' + prefix + stamp + u'.' + kExtension;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = folder + u'/' + prefix + stamp + u'-' + QString::number(n) + u'.' + kExtension;
    if (opens) {
        write(store, kept);
    } else {
        if (!QFile::rename(store.path(), kept))
            throw PreferencesStoreError(u"cannot move %1 aside"_s.arg(store.path()));
        for (const QString &suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
            if (QFileInfo::exists(store.path() + suffix))
                QFile::rename(store.path() + suffix, kept + suffix);
        }
    }
    if (!store.replaceAll(source.rows))
        throw PreferencesStoreError(u"the store did not take the restored data"_s);
    return kept;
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

std::optional<QString> keepDailyCopy(SqlitePreferencesStore &store, QDate today)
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
        write(store, path);
        made = path;
    }
    const QStringList copies = dailyCopies(folder);
    for (qsizetype i = kDailyCopiesKept; i < copies.size(); ++i)
        QFile::remove(copies.at(i));
    return made;
}

} // namespace DataBackup
