#include "sqlite_preferences_store.h"

#include "preferences_schema.h"
#include "preferences_store_error.h"
#include "sqlite_file_names.h"
#include "thread_priority.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QStandardPaths>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Errors that say the file or its folder cannot be written: the data is then
// opened for reading only.
bool isAccessError(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// What an error of SQLite's says of the file itself.
PreferencesStoreError::Reason reasonOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return PreferencesStoreError::Reason::NotOurs;
    case SQLITE_CORRUPT:
        return PreferencesStoreError::Reason::Damaged;
    default:
        return PreferencesStoreError::Reason::Unavailable;
    }
}

// A write-ahead log with frames in it: a file read as immutable would be
// read without them.
bool hasLogContent(const QString &path)
{
    return QFileInfo(path + u"-wal"_s).size() > 0;
}

// The log is folded in by the checkpointer from this many pages on, and by
// the committing connection itself only from ten times as many.
constexpr int kCheckpointPages = 1000;
constexpr int kInlineCheckpointPages = 10 * kCheckpointPages;
// Pages a copy takes per step (4 MB of 4 KB pages) between its paces.
constexpr int kCopyStepPages = 1024;
// Virtual machine steps between two paces of a long statement.
constexpr int kPaceSteps = 20'000;

// Whatever leaves an open transaction before its commit (a refused write, an
// exception) rolls it back.
struct RollbackOnExit
{
    sqlite3 *db; // none: nothing to roll back
    ~RollbackOnExit()
    {
        if (db && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

} // namespace

class SqlitePreferencesStore::Connection final
{
public:
    // `checkpointer`: told when a commit left the log long (none: read-only).
    Connection(const QString &path, std::chrono::milliseconds busyTimeout, Checkpointer *checkpointer,
               quint64 generation);
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    std::optional<QByteArray> read(const QByteArray &key);
    bool write(const QByteArray &key, QByteArrayView value);
    bool remove(const QByteArray &key);
    bool update(const QByteArray &key, const Updater &change);
    bool replaceFrom(const QString &source);
    bool copyTo(const QString &target, const Pace &pace);
    bool passesIntegrityCheck(const Pace &pace);
    bool isReadOnly() const { return m_readOnly; }
    // The identity of the file SQLite has open, from its own handle.
    std::optional<FileIdentity::Id> fileIdentity() const;
    // Read-only only for lack of room, which may pass.
    bool isShortOfRoom() const { return m_noRoom; }
    quint64 generation() const { return m_generation; }
    quint64 changeMark();
    bool transact(PreferencesStore::Access access, const std::function<void(Transaction &)> &work);

    // The record tables, for the transaction.
    QList<StoredRecord> records(RecordTable table, bool withJson);
    std::optional<QByteArray> recordJson(RecordTable table, const QByteArray &key);
    void putRecord(RecordTable table, const StoredRecord &record, Transaction::Placement placement);
    void removeRecords(RecordTable table, const QByteArray &key);
    void clearRecords(RecordTable table);
    std::optional<QByteArray> storedValue(const QByteArray &key);

private:
    class SqliteTransaction;

    // A statement of the record tables, prepared once.
    sqlite3_stmt *statement(const QByteArray &sql);
    // Steps a statement that changes rows; WriteRefused when it fails.
    void change(sqlite3_stmt *statement);
    // ReadOnlyShm: the shared-memory file only read, its index kept in this
    // process's memory, for a disk with no room to extend it.
    enum class Access { ReadWrite, ReadOnly, ReadOnlyShm, Immutable };

    static int walCommitted(void *connection, sqlite3 *db, const char *name, int pages);
    static int paceStep(void *pace);

    // SQLite's own handler sleeps up to 100 ms between tries: a process
    // saving one interview after another frees the lock only for a moment
    // each time and would keep another copy waiting until its time-out.
    // Trying every millisecond lets the other copy in at the next gap.
    static int waitWhileBusy(void *connection, int attempt);

    // Opens the file and reads its schema once; SQLITE_OK or the error.
    int openAs(const QString &path, Access access, bool create);
    void exec(const char *sql);
    sqlite3_stmt *prepare(const char *sql);
    void close();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_select = nullptr;
    sqlite3_stmt *m_upsert = nullptr;
    sqlite3_stmt *m_delete = nullptr;
    sqlite3_stmt *m_dataVersion = nullptr;
    // Commits through this connection, which its data version leaves out.
    quint64 m_ownCommits = 0;
    // The file has the record tables (an older one opened read-only has not).
    bool m_hasRecords = false;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    std::chrono::milliseconds m_busyTimeout{};
    QElapsedTimer m_busySince;
    // Nothing can be written: the file, its folder or the folder it would be
    // made in is read-only, or the disk is full.
    bool m_readOnly = false;
    bool m_noRoom = false;
    Checkpointer *m_checkpointer = nullptr;
    quint64 m_generation = 0;
    // No table to read: no file and none can be made, or an empty read-only one.
    bool m_empty = false;
};

int SqlitePreferencesStore::Connection::waitWhileBusy(void *connection, int attempt)
{
    auto *self = static_cast<Connection *>(connection);
    if (attempt == 0)
        self->m_busySince.start();
    if (self->m_busySince.elapsed() >= self->m_busyTimeout.count())
        return 0;
    sqlite3_sleep(1);
    return 1;
}

int SqlitePreferencesStore::Connection::openAs(const QString &path, Access access, bool create)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name;
    if (access == Access::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        name = SqliteFileNames::path(path);
    } else {
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = SqliteFileNames::readOnlyUri(path, access == Access::Immutable);
        if (access == Access::ReadOnlyShm)
            name += "&readonly_shm=1";
    }
    int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        // Until the file has passed the checks, closing must not fold a WAL
        // file into it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_handler(m_db, &Connection::waitWhileBusy, this);
        // SQLite reads the header here: a file that is not a database is
        // SQLITE_NOTADB, and nothing has been written to it.
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    return rc;
}

SqlitePreferencesStore::Connection::Connection(const QString &path, std::chrono::milliseconds busyTimeout,
                                               Checkpointer *checkpointer, quint64 generation)
    : m_busyTimeout(busyTimeout)
    , m_generation(generation)
{
    // The file is only ever opened through SQLite: closing any other handle
    // on it would drop the locks SQLite holds in this process (POSIX), and
    // another program could then reset the write-ahead log under us.
    const QFileInfo info(path);
    const bool exists = info.exists();
    if (exists && !info.isFile())
        throw PreferencesStoreError(u"%1 is not a file"_s.arg(path));
    if (!exists && !QDir().mkpath(info.absolutePath())) {
        // Nothing stored, and nothing can be: reads find nothing, writes are refused.
        m_readOnly = m_empty = true;
        return;
    }

    // Only a missing file may be created; an existing one is opened as it is.
    int rc = openAs(path, Access::ReadWrite, !exists);
    for (const Access fallback : {Access::ReadOnly, Access::ReadOnlyShm, Access::Immutable}) {
        if (rc == SQLITE_OK)
            break;
        const bool noRoom = isNoRoomError(rc);
        if (!noRoom && !isAccessError(rc))
            break;
        close();
        m_noRoom = m_noRoom || noRoom;
        if (!exists) {
            m_readOnly = m_empty = true;
            return;
        }
        m_readOnly = true;
        // A shared-memory file only read must be there already; a file read
        // as immutable must have nothing in its log.
        if (fallback == Access::ReadOnlyShm && !QFileInfo::exists(path + u"-shm"_s))
            continue;
        if (fallback == Access::Immutable && hasLogContent(path))
            throw PreferencesStoreError(u"cannot read the write-ahead log of %1"_s.arg(path));
        rc = openAs(path, fallback, false);
    }
    if (rc != SQLITE_OK) {
        const QString why = m_db ? errorText(m_db) : QString::fromUtf8(sqlite3_errstr(rc));
        close();
        if ((rc & 0xff) == SQLITE_NOTADB)
            throw PreferencesStoreError(u"%1 is not an SQLite database"_s.arg(path), reasonOf(rc));
        throw PreferencesStoreError(u"cannot open %1: %2"_s.arg(path, why), reasonOf(rc));
    }
    // A file without write permission opens read-only by itself.
    m_readOnly = m_readOnly || sqlite3_db_readonly(m_db, "main") == 1;

    try {
        // Nothing is written to a database that is not ours, not even the
        // journal mode.
        const PreferencesSchema::State state = PreferencesSchema::inspect(m_db);
        if (state == PreferencesSchema::State::Foreign)
            throw PreferencesStoreError(u"%1 is another program's database"_s.arg(path),
                                        PreferencesStoreError::Reason::NotOurs);
        if (state == PreferencesSchema::State::Newer)
            throw PreferencesStoreError(u"%1 was written by a newer version"_s.arg(path),
                                        PreferencesStoreError::Reason::Newer);
        if (m_readOnly && state == PreferencesSchema::State::Empty) {
            m_empty = true;
            close();
            return;
        }

        if (!m_readOnly) {
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        }
        // Every commit reaches the disk before the store reports success.
        exec("PRAGMA synchronous=FULL");
        // Keeps the WAL file from staying as large as the largest value ever written.
        exec("PRAGMA journal_size_limit=8388608");
        if (!m_readOnly
            && (state != PreferencesSchema::State::Marked || !PreferencesSchema::hasListIndexes(m_db)))
            PreferencesSchema::claim(m_db, path);
        m_hasRecords = PreferencesSchema::inspect(m_db) == PreferencesSchema::State::Marked;
        m_select = prepare("SELECT value FROM preferences WHERE key = ?1");
        m_upsert = prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        m_delete = prepare("DELETE FROM preferences WHERE key = ?1");
        m_dataVersion = prepare("PRAGMA data_version");
    } catch (const PreferencesStoreError &error) {
        // A schema SQLite cannot read says so in its error code.
        const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_OK;
        if (m_db)
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
        if (error.reason() == PreferencesStoreError::Reason::Unavailable
            && reasonOf(code) != PreferencesStoreError::Reason::Unavailable)
            throw PreferencesStoreError(error.detail(), reasonOf(code));
        throw;
    } catch (...) {
        if (m_db)
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
        throw;
    }
    if (!m_readOnly && checkpointer) {
        // The log is folded in off the savers' path (Checkpointer); this
        // replaces SQLite's own folding after a thousand pages.
        m_checkpointer = checkpointer;
        sqlite3_wal_hook(m_db, &Connection::walCommitted, this);
    }
}

std::optional<FileIdentity::Id> SqlitePreferencesStore::Connection::fileIdentity() const
{
#ifdef Q_OS_WIN
    HANDLE handle = nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!m_db || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_WIN32_GET_HANDLE, &handle) != SQLITE_OK || !handle
        || handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FileIdentity::Id{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    return std::nullopt;
#endif
}

SqlitePreferencesStore::Connection::~Connection()
{
    close();
}

void SqlitePreferencesStore::Connection::close()
{
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_dataVersion);
    m_select = m_upsert = m_delete = m_dataVersion = nullptr;
    for (sqlite3_stmt *prepared : std::as_const(m_statements))
        sqlite3_finalize(prepared);
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqlitePreferencesStore::Connection::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw PreferencesStoreError(u"%1: %2"_s.arg(QString::fromUtf8(sql), why));
    }
}

sqlite3_stmt *SqlitePreferencesStore::Connection::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        const QString why = errorText(m_db);
        sqlite3_finalize(statement);
        throw PreferencesStoreError(u"%1: %2"_s.arg(QString::fromUtf8(sql), why));
    }
    return statement;
}

std::optional<QByteArray> SqlitePreferencesStore::Connection::read(const QByteArray &key)
{
    if (m_empty)
        return std::nullopt;
    RecordTable table;
    if (!m_hasRecords || !StoredRecords::isValueKey(QString::fromUtf8(key), &table))
        return storedValue(key);
    // The value as it was written, put together from the rows unless a text
    // of it is stored; both read in one transaction.
    const bool own = sqlite3_get_autocommit(m_db) != 0;
    if (own)
        exec("BEGIN");
    // Only a transaction begun here is ended here.
    const RollbackOnExit rollback{own ? m_db : nullptr};
    std::optional<QByteArray> value = storedValue(key);
    if (!value) {
        StoredRecords::ValueWriter writer(table);
        const QList<StoredRecord> rows = records(table, true);
        for (const StoredRecord &row : rows)
            writer.add(row.key, row.json);
        value = writer.finish();
    }
    if (own)
        exec("COMMIT");
    return value;
}

std::optional<QByteArray> SqlitePreferencesStore::Connection::storedValue(const QByteArray &key)
{
    sqlite3_bind_text64(m_select, 1, key.constData(), sqlite3_uint64(key.size()), SQLITE_STATIC, SQLITE_UTF8);
    std::optional<QByteArray> value;
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW && sqlite3_column_type(m_select, 0) != SQLITE_NULL) {
        // The byte count, not the terminator, bounds the text: values may hold NUL.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_select, 0));
        value = QByteArray(text, sqlite3_column_bytes(m_select, 0));
    }
    const QString why = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? QString() : errorText(m_db);
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    if (!why.isNull())
        throw PreferencesStoreError(why);
    return value;
}

bool SqlitePreferencesStore::Connection::write(const QByteArray &key, QByteArrayView value)
{
    if (m_empty)
        return false;
    // One statement in autocommit mode: the row changes in one transaction.
    sqlite3_bind_text64(m_upsert, 1, key.constData(), sqlite3_uint64(key.size()), SQLITE_STATIC, SQLITE_UTF8);
    // A null view would bind SQL NULL; an empty text must stay a text.
    sqlite3_bind_text64(m_upsert, 2, value.data() ? value.data() : "", sqlite3_uint64(value.size()),
                        SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    ++m_ownCommits;
    return rc == SQLITE_DONE;
}

bool SqlitePreferencesStore::Connection::remove(const QByteArray &key)
{
    if (m_empty)
        return false;
    sqlite3_bind_text64(m_delete, 1, key.constData(), sqlite3_uint64(key.size()), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    ++m_ownCommits;
    return rc == SQLITE_DONE;
}

bool SqlitePreferencesStore::Connection::update(const QByteArray &key, const Updater &change)
{
    if (m_empty) {
        const PreferencesChange decision = change(std::nullopt, [](const QString &) { return std::nullopt; });
        return decision.kind() == PreferencesChange::Kind::Keep;
    }
    // IMMEDIATE takes the write lock before the read, waiting for another
    // writer up to the busy time-out: the value read is the one replaced.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    const RollbackOnExit rollback{m_db};

    const std::optional<QByteArray> value = read(key);
    const PreferencesChange decision =
        change(value, [this](const QString &other) { return read(other.toUtf8()); });
    switch (decision.kind()) {
    case PreferencesChange::Kind::Keep:
        break;
    case PreferencesChange::Kind::Write:
        if (!write(key, decision.value()))
            return false;
        break;
    case PreferencesChange::Kind::Remove:
        if (!remove(key))
            return false;
        break;
    }
    return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

class SqlitePreferencesStore::Connection::SqliteTransaction final : public PreferencesStore::Transaction
{
public:
    explicit SqliteTransaction(Connection &connection)
        : m_connection(connection)
    {
    }

    std::optional<QByteArray> value(const QString &key) override
    {
        return m_connection.m_empty ? std::nullopt : m_connection.storedValue(key.toUtf8());
    }
    void setValue(const QString &key, QByteArrayView value) override
    {
        if (!m_connection.write(key.toUtf8(), value))
            throw WriteRefused();
    }
    void removeValue(const QString &key) override
    {
        if (!m_connection.remove(key.toUtf8()))
            throw WriteRefused();
    }
    QList<StoredRecord> records(RecordTable table, bool withJson) override
    {
        return m_connection.records(table, withJson);
    }
    std::optional<QByteArray> recordJson(RecordTable table, const QString &key) override
    {
        return m_connection.recordJson(table, key.toUtf8());
    }
    void putRecord(RecordTable table, const StoredRecord &record, Placement placement) override
    {
        m_connection.putRecord(table, record, placement);
    }
    void removeRecords(RecordTable table, const QString &key) override
    {
        m_connection.removeRecords(table, key.toUtf8());
    }
    void clearRecords(RecordTable table) override { m_connection.clearRecords(table); }

private:
    Connection &m_connection;
};

bool SqlitePreferencesStore::Connection::transact(PreferencesStore::Access access,
                                                  const std::function<void(Transaction &)> &work)
{
    if (m_empty) {
        // Nothing stored and nothing can be: a read finds nothing, a write
        // is refused.
        if (access == PreferencesStore::Access::Write)
            return false;
        SqliteTransaction nothing(*this);
        work(nothing);
        return true;
    }
    if (access == PreferencesStore::Access::Write && m_readOnly)
        return false;
    // IMMEDIATE takes the write lock before the first read, waiting for
    // another writer up to the busy time-out.
    if (sqlite3_exec(m_db, access == PreferencesStore::Access::Write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    const RollbackOnExit rollback{m_db};
    SqliteTransaction transaction(*this);
    try {
        work(transaction);
    } catch (const WriteRefused &) {
        return false;
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (access == PreferencesStore::Access::Write)
        ++m_ownCommits;
    return true;
}

sqlite3_stmt *SqlitePreferencesStore::Connection::statement(const QByteArray &sql)
{
    if (!m_hasRecords)
        throw PreferencesStoreError(u"the data has no record tables"_s);
    sqlite3_stmt *&prepared = m_statements[sql];
    if (!prepared)
        prepared = prepare(sql.constData());
    return prepared;
}

void SqlitePreferencesStore::Connection::change(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE)
        throw WriteRefused();
}

namespace {

void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
{
    sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

QByteArray columnBytes(sqlite3_stmt *statement, int index)
{
    return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)),
                      sqlite3_column_bytes(statement, index));
}

QString columnText(sqlite3_stmt *statement, int index)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)),
                             sqlite3_column_bytes(statement, index));
}

QByteArray tableSql(const char *pattern, RecordTable table)
{
    return QByteArray(pattern).replace("@", PreferencesSchema::tableName(table));
}

} // namespace

QList<StoredRecord> SqlitePreferencesStore::Connection::records(RecordTable table, bool withJson)
{
    if (!m_hasRecords)
        return {};
    sqlite3_stmt *select = statement(tableSql(withJson ? "SELECT record_key, name, furigana, telephone, phone_digits, "
                                                         "site, updated_at, step, attachments, search_text, record "
                                                         "FROM @ ORDER BY seq"
                                                       : "SELECT record_key, name, furigana, telephone, phone_digits, "
                                                         "site, updated_at, step, attachments, search_text "
                                                         "FROM @ ORDER BY seq",
                                              table));
    QList<StoredRecord> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        StoredRecord row;
        row.key = columnText(select, 0);
        RecordColumns &columns = row.columns;
        columns.name = columnText(select, 1);
        columns.furigana = columnText(select, 2);
        columns.telephone = columnText(select, 3);
        columns.phoneDigits = columnText(select, 4);
        columns.site = columnText(select, 5);
        columns.updatedAt = columnText(select, 6);
        columns.step = columnText(select, 7);
        columns.attachments = sqlite3_column_int(select, 8);
        columns.searchText = columnText(select, 9);
        if (withJson)
            row.json = columnBytes(select, 10);
        rows.append(std::move(row));
    }
    const QString why = rc == SQLITE_DONE ? QString() : errorText(m_db);
    sqlite3_reset(select);
    if (!why.isNull())
        throw PreferencesStoreError(why);
    return rows;
}

std::optional<QByteArray> SqlitePreferencesStore::Connection::recordJson(RecordTable table, const QByteArray &key)
{
    if (!m_hasRecords)
        return std::nullopt;
    sqlite3_stmt *select = statement(tableSql("SELECT record FROM @ WHERE record_key = ?1 ORDER BY seq DESC LIMIT 1", table));
    bindText(select, 1, key);
    std::optional<QByteArray> json;
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW)
        json = columnBytes(select, 0);
    const QString why = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? QString() : errorText(m_db);
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (!why.isNull())
        throw PreferencesStoreError(why);
    return json;
}

void SqlitePreferencesStore::Connection::putRecord(RecordTable table, const StoredRecord &record,
                                                  Transaction::Placement placement)
{
    const QByteArray key = record.key.toUtf8();
    const auto bindColumns = [&record](sqlite3_stmt *statement) {
        const RecordColumns &columns = record.columns;
        bindText(statement, 2, record.json);
        bindText(statement, 3, columns.name.toUtf8());
        bindText(statement, 4, columns.furigana.toUtf8());
        bindText(statement, 5, columns.telephone.toUtf8());
        bindText(statement, 6, columns.phoneDigits.toUtf8());
        bindText(statement, 7, columns.site.toUtf8());
        bindText(statement, 8, columns.updatedAt.toUtf8());
        bindText(statement, 9, columns.step.toUtf8());
        sqlite3_bind_int(statement, 10, columns.attachments);
        bindText(statement, 11, columns.searchText.toUtf8());
    };
    if (placement == Transaction::Placement::InPlace) {
        sqlite3_stmt *update = statement(tableSql(
            "UPDATE @ SET record = ?2, name = ?3, furigana = ?4, telephone = ?5, phone_digits = ?6, site = ?7, "
            "updated_at = ?8, step = ?9, attachments = ?10, search_text = ?11 WHERE record_key = ?1",
            table));
        bindText(update, 1, key);
        bindColumns(update);
        change(update);
        if (sqlite3_changes(m_db) > 0)
            return;
    } else if (placement == Transaction::Placement::AtEnd) {
        removeRecords(table, key);
    }
    // A new seq is the largest one and one more: the end of the stored order.
    sqlite3_stmt *insert = statement(tableSql(
        "INSERT INTO @ (record_key, record, name, furigana, telephone, phone_digits, site, updated_at, step, "
        "attachments, search_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
        table));
    bindText(insert, 1, key);
    bindColumns(insert);
    change(insert);
}

void SqlitePreferencesStore::Connection::removeRecords(RecordTable table, const QByteArray &key)
{
    sqlite3_stmt *remove = statement(tableSql("DELETE FROM @ WHERE record_key = ?1", table));
    bindText(remove, 1, key);
    change(remove);
}

void SqlitePreferencesStore::Connection::clearRecords(RecordTable table)
{
    change(statement(tableSql("DELETE FROM @", table)));
}

quint64 SqlitePreferencesStore::Connection::changeMark()
{
    if (!m_dataVersion)
        return m_ownCommits;
    quint64 version = 0;
    if (sqlite3_step(m_dataVersion) == SQLITE_ROW)
        version = quint64(sqlite3_column_int64(m_dataVersion, 0));
    sqlite3_reset(m_dataVersion);
    return (version << 32) + m_ownCommits;
}

bool SqlitePreferencesStore::Connection::replaceFrom(const QString &source)
{
    if (m_empty || m_readOnly)
        return false;
    // The copy was checked to be exactly ours (DataBackup): nothing of its
    // schema runs here.
    sqlite3_stmt *attach = nullptr;
    if (sqlite3_prepare_v2(m_db, "ATTACH DATABASE ?1 AS offered", -1, &attach, nullptr) != SQLITE_OK) {
        sqlite3_finalize(attach);
        return false;
    }
    const QByteArray name = SqliteFileNames::path(source);
    sqlite3_bind_text(attach, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const bool attached = sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    if (!attached)
        return false;
    const auto detach = qScopeGuard([this] { sqlite3_exec(m_db, "DETACH DATABASE offered", nullptr, nullptr, nullptr); });

    bool hasRecords = false;
    {
        sqlite3_stmt *tables = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM offered.sqlite_schema WHERE type = 'table' "
                                     "AND name IN ('saved_hearings', 'phone_drafts')",
                               -1, &tables, nullptr)
            == SQLITE_OK
            && sqlite3_step(tables) == SQLITE_ROW)
            hasRecords = sqlite3_column_int(tables, 0) == 2;
        sqlite3_finalize(tables);
    }
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    {
        const RollbackOnExit rollback{m_db};
        QByteArray script = "DELETE FROM main.preferences; "
                            "INSERT INTO main.preferences (key, value) SELECT key, value FROM offered.preferences ORDER BY rowid; ";
        if (m_hasRecords) {
            for (const char *table : {"saved_hearings", "phone_drafts"}) {
                script += QByteArray("DELETE FROM main.") + table + "; ";
                if (hasRecords)
                    script += QByteArray("INSERT INTO main.") + table
                        + " (seq, record_key, record, name, furigana, telephone, phone_digits, site, updated_at, step, "
                          "attachments, search_text) SELECT seq, record_key, record, name, furigana, telephone, "
                          "phone_digits, site, updated_at, step, attachments, search_text FROM offered." + table
                        + " ORDER BY seq; ";
            }
        }
        if (sqlite3_exec(m_db, script.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    ++m_ownCommits;
    // The whole data went through the log: folded in and cut back here, it
    // costs the next save nothing.
    sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

int SqlitePreferencesStore::Connection::paceStep(void *pace)
{
    const Pace &go = *static_cast<const Pace *>(pace);
    return go() ? 0 : 1;
}

bool SqlitePreferencesStore::Connection::passesIntegrityCheck(const Pace &pace)
{
    if (m_empty)
        return true;
    if (pace)
        sqlite3_progress_handler(m_db, kPaceSteps, &Connection::paceStep, const_cast<Pace *>(&pace));
    const auto unpace = qScopeGuard([this] { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); });
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        throw PreferencesStoreError(errorText(m_db));
    }
    const int rc = sqlite3_step(check);
    const bool ok = rc == SQLITE_ROW
        && QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))) == "ok";
    const QString why = rc == SQLITE_ROW ? QString() : errorText(m_db);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && reasonOf(rc) != PreferencesStoreError::Reason::Damaged)
        throw PreferencesStoreError(why);
    return ok;
}

namespace {

// Checks a copy just written, on the connection that wrote it and under a
// write lock of it, so that no other copy of the program takes it for a
// leftover meanwhile: SQLite's quick integrity check, and the schema exactly
// ours. The pages are read a few at a time; nothing is held in memory.
bool copyIsSound(sqlite3 *copy, const SqlitePreferencesStore::Pace &pace)
{
    if (sqlite3_exec(copy, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    const RollbackOnExit end{copy};
    if (pace)
        sqlite3_progress_handler(
            copy, kPaceSteps, [](void *go) { return (*static_cast<const SqlitePreferencesStore::Pace *>(go))() ? 0 : 1; },
            const_cast<SqlitePreferencesStore::Pace *>(&pace));
    sqlite3_stmt *check = nullptr;
    bool sound = sqlite3_prepare_v2(copy, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW
        && QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_progress_handler(copy, 0, nullptr, nullptr);
    try {
        sound = sound && PreferencesSchema::isExactlyOurs(copy, PreferencesSchema::inspect(copy));
    } catch (const PreferencesStoreError &) {
        sound = false;
    }
    return sound;
}

} // namespace

bool SqlitePreferencesStore::Connection::copyTo(const QString &target, const Pace &pace)
{
    if (m_empty)
        throw PreferencesStoreError(u"nothing is stored"_s);
    sqlite3 *copy = nullptr;
    const QByteArray name = SqliteFileNames::path(target);
    int rc = sqlite3_open_v2(name.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString why;
    bool sound = false;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(copy, 1);
        // One read transaction over every step: the copy is one state of the
        // data however long it takes, and other connections and programs go
        // on writing meanwhile (the log keeps what they write after it).
        rc = sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            why = errorText(m_db);
        {
            const RollbackOnExit endRead{m_db};
            sqlite3_backup *backup = rc == SQLITE_OK ? sqlite3_backup_init(copy, "main", m_db, "main") : nullptr;
            if (backup) {
                while ((rc = sqlite3_backup_step(backup, kCopyStepPages)) == SQLITE_OK) {
                    if (pace && !pace()) {
                        rc = SQLITE_INTERRUPT;
                        why = u"abandoned"_s;
                        break;
                    }
                }
                const int finished = sqlite3_backup_finish(backup);
                if (rc == SQLITE_DONE)
                    rc = finished;
            } else if (rc == SQLITE_OK) {
                rc = sqlite3_extended_errcode(copy);
            }
        }
        // A copy stands alone: no write-ahead log beside it.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && why.isEmpty())
            why = errorText(copy);
        if (rc == SQLITE_OK)
            sound = copyIsSound(copy, pace);
    } else {
        why = copy ? errorText(copy) : QString::fromUtf8(sqlite3_errstr(rc));
    }
    if (sqlite3_close(copy) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        why = u"the copy could not be closed"_s;
    }
    if (rc != SQLITE_OK)
        throw PreferencesStoreError(u"cannot copy to %1: %2"_s.arg(target, why));
    return sound;
}

// Folds the write-ahead log into the database on a thread of its own at low
// priority, with a connection of its own opened for each fold: a PASSIVE
// checkpoint, which waits for no reader and no writer, so a save never
// waits for one. The log is started again from its beginning by the next
// write once every page of it is in the database.
class SqlitePreferencesStore::Checkpointer final
{
public:
    explicit Checkpointer(SqlitePreferencesStore &store)
        : m_store(store)
    {
    }
    ~Checkpointer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    Q_DISABLE_COPY_MOVE(Checkpointer)

    // From any thread, after a commit.
    void request()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_requested = true;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        ThreadPriority::lowerCurrentThread();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || m_requested; });
            if (m_stopping)
                return;
            m_requested = false;
            lock.unlock();
            fold();
            lock.lock();
        }
    }

    void fold()
    {
        // Not while the data is closed for a restore.
        const std::shared_lock use(m_store.m_use, std::try_to_lock);
        if (!use.owns_lock() || m_store.m_damaged)
            return;
        sqlite3 *db = nullptr;
        const QByteArray name = SqliteFileNames::path(m_store.m_path);
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            // Closing this connection never folds the log nor removes it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        sqlite3_close(db);
    }

    SqlitePreferencesStore &m_store;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    std::thread m_thread;
};

int SqlitePreferencesStore::Connection::walCommitted(void *connection, sqlite3 *db, const char *name, int pages)
{
    auto *self = static_cast<Connection *>(connection);
    if (pages >= kInlineCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (pages >= kCheckpointPages)
        self->m_checkpointer->request();
    return SQLITE_OK;
}

SqlitePreferencesStore::SqlitePreferencesStore(QString path, std::chrono::milliseconds busyTimeout)
    : m_path(std::move(path))
    , m_busyTimeout(busyTimeout)
    , m_checkpointer(std::make_unique<Checkpointer>(*this))
{
}

SqlitePreferencesStore::~SqlitePreferencesStore()
{
    // The checkpointer may be folding the log: it ends before the connections close.
    m_checkpointer.reset();
}

// Errors that say the disk has no room, as for the shared-memory file that
// a database in WAL mode needs beside it: the data is then read as a
// read-only folder's is.
bool SqlitePreferencesStore::isNoRoomError(int rc)
{
    return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMOPEN
        || rc == SQLITE_IOERR_SHMMAP || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE;
}

QString SqlitePreferencesStore::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + u"/preferences.sqlite3"_s;
}

SqlitePreferencesStore::Connection &SqlitePreferencesStore::connection()
{
    if (m_damaged)
        throw PreferencesStoreError(u"%1 failed the integrity check"_s.arg(m_path),
                                    PreferencesStoreError::Reason::Damaged);
    const auto thread = std::this_thread::get_id();
    const quint64 generation = m_generation.load();
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_connections.find(thread);
        if (it != m_connections.end()) {
            // One opened before the data was last closed is opened anew.
            if (it->second->generation() == generation)
                return *it->second;
            m_connections.erase(it);
        }
    }
    if (m_path.isEmpty())
        throw PreferencesStoreError(u"no folder for the application's data"_s);
    // Opened outside the lock: opening reads the schema.
    auto opened = std::make_unique<Connection>(m_path, m_busyTimeout, m_checkpointer.get(), generation);
    if (opened->isShortOfRoom())
        m_shortOfRoom = true;
    if (const std::optional<FileIdentity::Id> identity = opened->fileIdentity()) {
        const QMutexLocker lock(&m_identityMutex);
        m_identity = identity;
    }
    const QMutexLocker lock(&m_mutex);
    return *m_connections.insert_or_assign(thread, std::move(opened)).first->second;
}

std::optional<FileIdentity::Id> SqlitePreferencesStore::fileIdentity() const
{
    {
        const QMutexLocker lock(&m_identityMutex);
        if (m_identity)
            return m_identity;
    }
    // No connection of this process has the file open (POSIX: stat, which
    // opens nothing).
    return FileIdentity::of(m_path);
}

void SqlitePreferencesStore::closeConnections()
{
    // Only with m_use held exclusively: no thread is using its connection.
    const QMutexLocker lock(&m_mutex);
    m_connections.clear();
    ++m_generation;
}

void SqlitePreferencesStore::reopenForWriting()
{
    std::unique_lock lock(m_use, std::defer_lock);
    if (!lock.try_lock_for(m_busyTimeout) || !m_shortOfRoom)
        return;
    closeConnections();
    m_shortOfRoom = false;
}

template <typename Work>
decltype(auto) SqlitePreferencesStore::use(Work &&work, bool forWriting)
{
    if (forWriting && m_shortOfRoom)
        reopenForWriting();
    const std::shared_lock lock(m_use);
    return work(connection());
}

std::optional<QByteArray> SqlitePreferencesStore::read(const QString &key)
{
    return use([&key](Connection &c) { return c.read(key.toUtf8()); });
}

bool SqlitePreferencesStore::write(const QString &key, QByteArrayView value)
{
    try {
        return use([&](Connection &c) { return c.write(key.toUtf8(), value); }, true);
    } catch (const PreferencesStoreError &) {
        return false;
    }
}

bool SqlitePreferencesStore::remove(const QString &key)
{
    try {
        return use([&key](Connection &c) { return c.remove(key.toUtf8()); }, true);
    } catch (const PreferencesStoreError &) {
        return false;
    }
}

bool SqlitePreferencesStore::update(const QString &key, const Updater &change)
{
    // A file that cannot be opened is a failed read, passed on.
    return use([&](Connection &c) { return c.update(key.toUtf8(), change); }, true);
}

quint64 SqlitePreferencesStore::changeMark()
{
    try {
        return use([](Connection &c) { return c.changeMark(); });
    } catch (const PreferencesStoreError &) {
        return 0;
    }
}

bool SqlitePreferencesStore::transact(Access access, const std::function<void(Transaction &)> &work)
{
    // A file that cannot be opened is a failed read, passed on.
    return use([&](Connection &c) { return c.transact(access, work); }, access == Access::Write);
}

bool SqlitePreferencesStore::replaceFrom(const QString &source)
{
    return use([&source](Connection &c) { return c.replaceFrom(source); }, true);
}

bool SqlitePreferencesStore::copyTo(const QString &target, const Pace &pace)
{
    return use([&](Connection &c) { return c.copyTo(target, pace); });
}

bool SqlitePreferencesStore::passesIntegrityCheck(const Pace &pace)
{
    return use([&pace](Connection &c) { return c.passesIntegrityCheck(pace); });
}

bool SqlitePreferencesStore::isReadOnly()
{
    return use([](Connection &c) { return c.isReadOnly(); });
}

void SqlitePreferencesStore::reportDamaged()
{
    m_damaged = true;
}

bool SqlitePreferencesStore::runWithDataClosed(std::chrono::milliseconds wait, const std::function<void()> &work)
{
    std::unique_lock lock(m_use, std::defer_lock);
    if (!lock.try_lock_for(wait))
        return false;
    closeConnections();
    {
        // The work may put another file in the data's place.
        const QMutexLocker identity(&m_identityMutex);
        m_identity.reset();
    }
    const auto reopen = qScopeGuard([this] { m_damaged = false; });
    work();
    return true;
}
