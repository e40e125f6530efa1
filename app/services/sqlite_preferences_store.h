#pragma once

#include "preferences_store.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <thread>
#include <unordered_map>

// The preferences store as one SQLite database file holding a single table
// (key TEXT PRIMARY KEY, value TEXT NOT NULL) in WAL mode. Every write or
// removal is one transaction, committed with a full sync before it returns.
//
// Each calling thread gets its own connection, so the lifestyle draft writer
// never waits for a long read on the UI thread, nor the other way round.
//
// A file that is not an SQLite database, or one that fails SQLite's quick
// integrity check, is reported (reads throw PreferencesStoreError, writes and
// removals return false) and left exactly as it is: it is never created over,
// repaired, vacuumed or replaced. It is checked again on the next call, so a
// file restored by the user is picked up without a restart.
class SqlitePreferencesStore final : public PreferencesStore
{
public:
    explicit SqlitePreferencesStore(QString path);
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

private:
    class Connection;

    // The calling thread's connection, opened (and the file checked) on first
    // use. Throws PreferencesStoreError.
    Connection &connection();

    const QString m_path;
    QMutex m_mutex;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> m_connections;
};
