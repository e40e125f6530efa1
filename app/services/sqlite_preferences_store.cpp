#include "sqlite_preferences_store.h"

#include "preferences_schema.h"
#include "preferences_store_error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The first 16 bytes of every SQLite 3 database file.
constexpr char kSqliteMagic[] = "SQLite format 3";
constexpr qsizetype kHeaderSize = 100;

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Refuses anything that is not plainly an SQLite database before SQLite is
// let near it. An empty file is what SQLite itself leaves when it was stopped
// right after creating the file, and counts as an empty database.
void checkFileHeader(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (!info.isFile())
        throw PreferencesStoreError(u"%1 is not a file"_s.arg(path));
    if (info.size() == 0)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesStoreError(u"cannot open %1: %2"_s.arg(path, file.errorString()));
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(QByteArrayView(kSqliteMagic, sizeof kSqliteMagic)))
        throw PreferencesStoreError(u"%1 is not an SQLite database"_s.arg(path));
}

} // namespace

class SqlitePreferencesStore::Connection final
{
public:
    // `verify`: run SQLite's integrity check on the file first.
    Connection(const QString &path, std::chrono::milliseconds busyTimeout, bool verify);
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    std::optional<QByteArray> read(const QByteArray &key);
    bool write(const QByteArray &key, QByteArrayView value);
    bool remove(const QByteArray &key);
    bool update(const QByteArray &key, const Updater &change);

private:
    // SQLite's own handler sleeps up to 100 ms between tries: a process
    // saving one interview after another frees the lock only for a moment
    // each time and would keep another copy waiting until its time-out.
    // Trying every millisecond lets the other copy in at the next gap.
    static int waitWhileBusy(void *connection, int attempt);

    void exec(const char *sql);
    sqlite3_stmt *prepare(const char *sql);
    void close();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_select = nullptr;
    sqlite3_stmt *m_upsert = nullptr;
    sqlite3_stmt *m_delete = nullptr;
    std::chrono::milliseconds m_busyTimeout{};
    QElapsedTimer m_busySince;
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

SqlitePreferencesStore::Connection::Connection(const QString &path, std::chrono::milliseconds busyTimeout,
                                               bool verify)
{
    checkFileHeader(path);

    // Only a missing file may be created; an existing one is opened as it is.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (!QFileInfo::exists(path)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw PreferencesStoreError(u"cannot create %1"_s.arg(folder));
        flags |= SQLITE_OPEN_CREATE;
    }
    const QByteArray nativePath = QFile::encodeName(QDir::toNativeSeparators(path));
    const int rc = sqlite3_open_v2(nativePath.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = m_db ? errorText(m_db) : QString::fromUtf8(sqlite3_errstr(rc));
        close();
        throw PreferencesStoreError(u"cannot open %1: %2"_s.arg(path, why));
    }

    try {
        // Until the file has passed the check, closing must not fold a WAL
        // file into it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(m_db, 1);
        m_busyTimeout = busyTimeout;
        sqlite3_busy_handler(m_db, &Connection::waitWhileBusy, this);

        if (verify) {
            sqlite3_stmt *check = prepare("PRAGMA quick_check(1)");
            const int stepRc = sqlite3_step(check);
            const QByteArray verdict = stepRc == SQLITE_ROW
                ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)))
                : QByteArray();
            const QString why = stepRc == SQLITE_ROW ? QString::fromUtf8(verdict) : errorText(m_db);
            sqlite3_finalize(check);
            if (verdict != "ok")
                throw PreferencesStoreError(u"%1 is damaged: %2"_s.arg(path, why));
        }

        // Nothing is written to a database that is not ours, not even the
        // journal mode.
        const PreferencesSchema::State state = PreferencesSchema::inspect(m_db);
        if (state == PreferencesSchema::State::Foreign)
            throw PreferencesStoreError(u"%1 is another program's database"_s.arg(path));
        if (state == PreferencesSchema::State::Newer)
            throw PreferencesStoreError(u"%1 was written by a newer version"_s.arg(path));

        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // Not fatal: a file the user made read-only can still be read; its
        // writes then report failure by themselves.
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // Every commit reaches the disk before the store reports success.
        exec("PRAGMA synchronous=FULL");
        // Keeps the WAL file from staying as large as the largest value ever written.
        exec("PRAGMA journal_size_limit=8388608");
        if (state != PreferencesSchema::State::Marked)
            PreferencesSchema::claim(m_db, path);
        m_select = prepare("SELECT value FROM preferences WHERE key = ?1");
        m_upsert = prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        m_delete = prepare("DELETE FROM preferences WHERE key = ?1");
    } catch (...) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
        throw;
    }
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
    m_select = m_upsert = m_delete = nullptr;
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
    // One statement in autocommit mode: the row changes in one transaction.
    sqlite3_bind_text64(m_upsert, 1, key.constData(), sqlite3_uint64(key.size()), SQLITE_STATIC, SQLITE_UTF8);
    // A null view would bind SQL NULL; an empty text must stay a text.
    sqlite3_bind_text64(m_upsert, 2, value.data() ? value.data() : "", sqlite3_uint64(value.size()),
                        SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return rc == SQLITE_DONE;
}

bool SqlitePreferencesStore::Connection::remove(const QByteArray &key)
{
    sqlite3_bind_text64(m_delete, 1, key.constData(), sqlite3_uint64(key.size()), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    return rc == SQLITE_DONE;
}

bool SqlitePreferencesStore::Connection::update(const QByteArray &key, const Updater &change)
{
    // IMMEDIATE takes the write lock before the read, waiting for another
    // writer up to the busy time-out: the value read is the one replaced.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // Whatever leaves before the commit (a refused write, an exception) rolls back.
    struct Rollback
    {
        sqlite3 *db;
        ~Rollback()
        {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } const rollback{m_db};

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

SqlitePreferencesStore::SqlitePreferencesStore(QString path, std::chrono::milliseconds busyTimeout)
    : m_path(std::move(path))
    , m_busyTimeout(busyTimeout)
{
}

SqlitePreferencesStore::~SqlitePreferencesStore() = default;

QString SqlitePreferencesStore::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + u"/preferences.sqlite3"_s;
}

SqlitePreferencesStore::Connection &SqlitePreferencesStore::connection()
{
    const auto thread = std::this_thread::get_id();
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_connections.find(thread);
        if (it != m_connections.end())
            return *it->second;
    }
    if (m_path.isEmpty())
        throw PreferencesStoreError(u"no folder for the application's data"_s);
    // Opened outside the lock: the check reads the whole file.
    auto opened = std::make_unique<Connection>(m_path, m_busyTimeout, !m_checked.load());
    m_checked = true;
    const QMutexLocker lock(&m_mutex);
    return *m_connections.emplace(thread, std::move(opened)).first->second;
}

std::optional<QByteArray> SqlitePreferencesStore::read(const QString &key)
{
    return connection().read(key.toUtf8());
}

bool SqlitePreferencesStore::write(const QString &key, QByteArrayView value)
{
    try {
        return connection().write(key.toUtf8(), value);
    } catch (const PreferencesStoreError &) {
        return false;
    }
}

bool SqlitePreferencesStore::remove(const QString &key)
{
    try {
        return connection().remove(key.toUtf8());
    } catch (const PreferencesStoreError &) {
        return false;
    }
}

bool SqlitePreferencesStore::update(const QString &key, const Updater &change)
{
    // A file that cannot be opened is a failed read, passed on.
    return connection().update(key.toUtf8(), change);
}
