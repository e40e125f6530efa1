#include "sqlite_preferences_store.h"

#include "preferences_store_error.h"

#include <QDir>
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
constexpr int kBusyTimeoutMs = 10'000;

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
    explicit Connection(const QString &path);
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    std::optional<QByteArray> read(const QByteArray &key);
    bool write(const QByteArray &key, QByteArrayView value);
    bool remove(const QByteArray &key);

private:
    void exec(const char *sql);
    sqlite3_stmt *prepare(const char *sql);
    void close();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_select = nullptr;
    sqlite3_stmt *m_upsert = nullptr;
    sqlite3_stmt *m_delete = nullptr;
};

SqlitePreferencesStore::Connection::Connection(const QString &path)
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
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

        sqlite3_stmt *check = prepare("PRAGMA quick_check(1)");
        const int stepRc = sqlite3_step(check);
        const QByteArray verdict = stepRc == SQLITE_ROW
            ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)))
            : QByteArray();
        const QString why = stepRc == SQLITE_ROW ? QString::fromUtf8(verdict) : errorText(m_db);
        sqlite3_finalize(check);
        if (verdict != "ok")
            throw PreferencesStoreError(u"%1 is damaged: %2"_s.arg(path, why));

        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // Not fatal: a file the user made read-only can still be read; its
        // writes then report failure by themselves.
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // Every commit reaches the disk before the store reports success.
        exec("PRAGMA synchronous=FULL");
        // Keeps the WAL file from staying as large as the largest value ever written.
        exec("PRAGMA journal_size_limit=8388608");
        exec("CREATE TABLE IF NOT EXISTS preferences ("
             "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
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

SqlitePreferencesStore::SqlitePreferencesStore(QString path)
    : m_path(std::move(path))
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
    auto opened = std::make_unique<Connection>(m_path);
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
