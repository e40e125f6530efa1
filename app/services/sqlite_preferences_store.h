#pragma once

#include "file_identity.h"
#include "preferences_store.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <shared_mutex>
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
// A file that is not an SQLite database, one that SQLite finds corrupt, or
// one whose daily copy failed the integrity check (reportDamaged) is
// reported (reads and updates throw PreferencesStoreError, writes and
// removals return false) and left exactly as it is: it is never created
// over, repaired, vacuumed or replaced. Opening it again is tried on the
// next call, so a file restored by the user is picked up without a restart.
// The whole file is read for that check once a day, with the copy
// (DataBackup), never when a connection opens.
//
// The write-ahead log is folded into the database on a thread of the
// store's own at low priority once it holds a thousand pages, so no save
// waits for that; only a log ten times as long, which that thread could not
// keep up with, is folded by the save that finds it.
//
// The file is never opened except through SQLite: on POSIX systems closing
// any other descriptor of it drops SQLite's locks, and another reader could
// then reset the write-ahead log that this process still writes to.
//
// Where the file or its folder cannot be written, or the disk has no room
// for SQLite's shared-memory file, the data opens read-only: reads work, and
// every write, removal and update reports failure. A store read-only for
// lack of room tries to open for writing again at the next write.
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

    // Whether an SQLite result code says that the disk has no room.
    static bool isNoRoomError(int sqliteCode);

    const QString &path() const { return m_path; }
    // Which file the database is: read from SQLite's own handle once a
    // connection has it open (Windows: volume serial and file index), so
    // that no other handle of it is ever opened and closed; from the path
    // before that, and with stat() on POSIX.
    std::optional<FileIdentity::Id> fileIdentity() const;

    std::optional<QByteArray> read(const QString &key) override;
    bool write(const QString &key, QByteArrayView value) override;
    bool remove(const QString &key) override;
    bool update(const QString &key, const Updater &change) override;
    bool transact(Access access, const std::function<void(Transaction &)> &work) override;
    // SQLite's data version on the calling thread's connection (which counts
    // the commits of every other connection, other threads' included) and
    // that connection's own commits.
    quint64 changeMark() override;

    // Called between the steps of a long read (a copy, a check): it may
    // wait while other work goes first; false abandons the read.
    using Pace = std::function<bool()>;

    // Replaces every stored key and value and every record by those of the
    // checked copy at `source` (a file of ours, see DataBackup::restore), in
    // one write transaction; false when the store did not take it (nothing
    // changed then). Values of the record tables' keys are moved into rows
    // by the stores on their next use.
    bool replaceFrom(const QString &source);
    // Writes a consistent copy of the whole database to the new file
    // `target` with SQLite's online backup, a few megabytes at a time within
    // one read transaction (writers go on meanwhile), in rollback journal
    // mode so that it stands alone, and checks it: true when it passes
    // SQLite's quick integrity check and its schema is exactly ours. Throws
    // PreferencesStoreError when it cannot be written, also when `pace`
    // abandons it.
    bool copyTo(const QString &target, const Pace &pace = {});
    // Runs SQLite's quick integrity check over the whole file; false when it
    // finds damage. Throws PreferencesStoreError when it cannot run.
    bool passesIntegrityCheck(const Pace &pace = {});
    // Whether the data could only be opened for reading. Throws
    // PreferencesStoreError when it cannot be opened at all.
    bool isReadOnly();

    // The file failed the integrity check: every operation fails from now
    // on as with a damaged file, until runWithDataClosed() gives it back.
    void reportDamaged();
    // Runs `work` (which may move the files) while no connection of this
    // process has the data open, after waiting up to `wait` for the
    // operations under way to end; later operations open it anew. False
    // when they did not end in time (`work` did not run).
    bool runWithDataClosed(std::chrono::milliseconds wait, const std::function<void()> &work);

private:
    class Checkpointer;
    class Connection;

    // Runs `work` on the calling thread's connection, opened on first use,
    // while the data is not being closed. Throws PreferencesStoreError.
    template <typename Work>
    decltype(auto) use(Work &&work, bool forWriting = false);
    Connection &connection();
    // Closes every connection when they are read-only for lack of room, so
    // that the next opens for writing: connections of one process share
    // SQLite's shared-memory file, opened for reading only then.
    void reopenForWriting();
    void closeConnections();

    const QString m_path;
    const std::chrono::milliseconds m_busyTimeout;
    // The database's identity as its first connection found it.
    mutable QMutex m_identityMutex;
    std::optional<FileIdentity::Id> m_identity;
    std::atomic<bool> m_damaged{false};
    std::atomic<bool> m_shortOfRoom{false};
    // Moves on each runWithDataClosed(): connections of an earlier one are
    // opened again.
    std::atomic<quint64> m_generation{0};
    // Held shared by every operation, exclusively while the data is closed.
    std::shared_timed_mutex m_use;
    QMutex m_mutex;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> m_connections;
    // Ended first, as the store is destroyed.
    std::unique_ptr<Checkpointer> m_checkpointer;
};
