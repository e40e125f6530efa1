#pragma once

#include "preferences_store.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>

// The preferences store as one SQLite database file holding a single table
// (key TEXT PRIMARY KEY, value TEXT NOT NULL) in WAL mode. Every write,
// removal or update is one transaction, committed with a full sync before it
// returns. Several copies of the program may use the file at once: an update
// waits up to the busy time-out for another's write transaction and reports
// failure (never a lost change) when it does not end in time.
//
// The file is marked as ours (PreferencesSchema). A valid database that is
// not, another program's or a newer version's, is treated like a damaged one.
//
// Each calling thread gets its own connection, so the lifestyle draft writer
// never waits for a long read on the UI thread, nor the other way round.
//
// A file that is not an SQLite database, or one that fails SQLite's quick
// integrity check, is reported (reads and updates throw PreferencesStoreError,
// writes and removals return false) and left exactly as it is: it is never created over,
// repaired, vacuumed or replaced. It is checked again on the next call, so a
// file restored by the user is picked up without a restart.
//
// The file is never opened except through SQLite: on POSIX systems closing
// any other descriptor of it drops SQLite's locks, and another reader could
// then reset the write-ahead log that this process still writes to.
//
// Where the file or its folder cannot be written, the data opens read-only:
// reads work, and every write, removal and update reports failure.
class SqlitePreferencesStore final : public PreferencesStore
{
public:
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{10'000};

    explicit SqlitePreferencesStore(QString path, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqlitePreferencesStore() override;
    Q_DISABLE_COPY_MOVE(SqlitePreferencesStore)

    // "preferences.sqlite3" in the per-user application data folder
    // (QStandardPaths::AppDataLocation), which depends on the organisation and
    // application names set on the application object.
    static QString defaultPath();

    const QString &path() const { return m_path; }

    std::optional<QByteArray> read(const QString &key) override;
    bool write(const QString &key, QByteArrayView value) override;
    bool remove(const QString &key) override;
    bool update(const QString &key, const Updater &change) override;
    bool transact(Access access, const std::function<void(Transaction &)> &work) override;
    // SQLite's data version on the calling thread's connection (which counts
    // the commits of every other connection, other threads' included) and
    // that connection's own commits.
    quint64 changeMark() override;

    // Replaces every stored key and value by `rows`, and empties the record
    // tables, in one write transaction; false when the store did not take it
    // (nothing changed then). Values of the record tables' keys among `rows`
    // are moved into rows by the stores on their next use.
    bool replaceAll(const QList<std::pair<QByteArray, QByteArray>> &rows);
    // Writes a consistent copy of the whole database to the new file
    // `target` (SQLite's online backup, one read transaction), in rollback
    // journal mode so that it stands alone. Throws PreferencesStoreError.
    void copyTo(const QString &target);
    // Whether the data could only be opened for reading. Throws
    // PreferencesStoreError when it cannot be opened at all.
    bool isReadOnly();

private:
    class Connection;

    // The calling thread's connection, opened (and the file checked) on first
    // use. Throws PreferencesStoreError.
    Connection &connection();

    const QString m_path;
    const std::chrono::milliseconds m_busyTimeout;
    // The file passed SQLite's integrity check once; later connections of
    // other threads skip reading it all again.
    std::atomic<bool> m_checked{false};
    QMutex m_mutex;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> m_connections;
};
