#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class LocalDateTime;
class SqlitePreferencesStore;

// Copies of the whole preferences database, every interview and draft in
// one file: made and restored by the user, and kept automatically once a day.
// A copy is an SQLite file in rollback journal mode, marked as ours like the
// database itself, written beside its target and checked before it takes the
// target's name. Everything here blocks: callers run it on a store worker.
namespace DataBackup {

inline constexpr QStringView kExtension = u"sqlite3";
inline constexpr int kDailyCopiesKept = 7;

// What a file offered for restoring turned out to be.
enum class Verdict {
    Ours, // a readable copy of our data
    NotOurs, // not an SQLite database, or another program's
    Damaged, // ours, but it fails SQLite's integrity check
    Newer, // written by a newer version of the program
    Unreadable, // cannot be opened or read at all
};

struct Contents
{
    Verdict verdict = Verdict::Unreadable;
    // Every key and value, as stored.
    QList<std::pair<QByteArray, QByteArray>> rows;
};

// Reads `file` through a read-only connection of its own; never writes to it.
Contents read(const QString &file);

// The number of entries of the list or object stored under `key` (saved
// interviews, telephone drafts): 0 when absent, nullopt when it does not read.
// Parses the value: only for showing a backup, not for checking one.
std::optional<int> entryCount(const Contents &contents, QStringView key);

// The folder beside the database that holds the automatic copies and the
// copies kept before a restore.
QString folderFor(const SqlitePreferencesStore &store);

// Writes a checked copy of the data to `target`, replacing a file there.
// Throws PreferencesStoreError (nothing at `target` changes then).
void write(SqlitePreferencesStore &store, const QString &target);

// Replaces all data by the contents of `source` in one transaction, after a
// copy of the current data was kept in folderFor(store); data that cannot be
// opened at all is moved there as it is and replaced by a new file. Returns
// the kept copy's path. Throws PreferencesStoreError when the copy cannot be
// kept or the store does not take the change; the data is unchanged then.
QString restore(SqlitePreferencesStore &store, const Contents &source, const LocalDateTime &now);

// Keeps today's automatic copy unless there is one, then removes all but
// the newest kDailyCopiesKept. Nothing is made when no data exists yet.
// Returns the copy made, if any. Throws PreferencesStoreError.
std::optional<QString> keepDailyCopy(SqlitePreferencesStore &store, QDate today);

// The automatic copies in `folder`, newest first.
QStringList dailyCopies(const QString &folder);

} // namespace DataBackup
