#pragma once

#include "sqlite_preferences_store.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class LocalDateTime;

// Copies of the whole preferences database, every interview and draft in
// one file: made and restored by the user, and kept automatically once a day.
// A copy is an SQLite file in rollback journal mode, marked as ours like the
// database itself, written beside its target under a name of its own
// ("<target>.<random>.part"), checked, synced and only then renamed over the
// target in one step; leftover parts of killed copies go with the next copy.
// A file offered for restoring is read through a defensive read-only
// connection of its own, in one read transaction, only once its schema is
// exactly ours. Everything here blocks: callers run it on a store worker.
namespace DataBackup {

inline constexpr QStringView kExtension = u"sqlite3";
inline constexpr int kDailyCopiesKept = 7;
// How long a file that another program holds locked is waited for.
inline constexpr std::chrono::milliseconds kBusyTimeout{10'000};

// What a file offered for restoring turned out to be.
enum class Verdict {
    Ours, // a readable copy of our data, every record in it readable
    NotOurs, // not an SQLite database, another program's, or not exactly our schema
    Damaged, // ours, but SQLite finds it corrupt
    Newer, // written by a newer version of the program
    UnreadableRecords, // ours, but records in it do not read as the stores read them
    Busy, // held by another program for longer than kBusyTimeout
    Unreadable, // cannot be opened or read at all
};

struct Inspection
{
    Verdict verdict = Verdict::Unreadable;
    int savedCount = 0;
    int draftCount = 0;
    // Records (and the lifestyle draft) that do not read.
    int unreadableRecords = 0;
};

// Reads `file` whole in one read transaction through a connection of its
// own and checks it as a restore would; never writes to it. The records are
// read one at a time, never all at once.
Inspection inspect(const QString &file, std::chrono::milliseconds busyTimeout = kBusyTimeout);

// The folder beside the database that holds the automatic copies and the
// copies kept before a restore.
QString folderFor(const SqlitePreferencesStore &store);

// Writes a checked copy of the data to `target`, replacing a file there.
// Throws WriteTargetRefused when `target` is the data itself, one of its
// files or anything in its backups folder (ProtectedFiles), and
// PreferencesStoreError otherwise (nothing at `target` changes then). A
// copy that fails the integrity check while the data passes it is
// refused; when the data fails it too, the store is told (reportDamaged).
void write(SqlitePreferencesStore &store, const QString &target, const SqlitePreferencesStore::Pace &pace = {});

struct Restore
{
    enum class Result {
        Restored, // `kept` holds the data as it was before
        Refused, // the offered file (see `offered`); nothing changed
        NotNow, // the data cannot be opened or written now (locked, full, I/O); nothing changed
        Failed, // nothing changed, except that the data was moved to `kept` when that is set
    };
    Result result = Result::Failed;
    Inspection offered;
    QString kept;
};

// Replaces all data by the contents of `file`: the file is copied once into
// the backups folder (one read transaction) and that copy checked, a copy of
// the current data is kept there, and the data is replaced in one
// transaction. Data that positively cannot be ours (not a database, another
// program's, damaged, a newer version's) is moved there instead, once a new
// database made from the copy is ready to take its place. Nothing changes
// unless all of it can be done.
Restore restore(SqlitePreferencesStore &store, const QString &file, const LocalDateTime &now,
                std::chrono::milliseconds busyTimeout = kBusyTimeout);

// Keeps today's automatic copy unless there is one, then removes all but
// the newest kDailyCopiesKept. Nothing is made when no data exists yet.
// Returns the copy made, if any. Throws PreferencesStoreError.
std::optional<QString> keepDailyCopy(SqlitePreferencesStore &store, QDate today,
                                     const SqlitePreferencesStore::Pace &pace = {});

// The automatic copies in `folder`, newest first.
QStringList dailyCopies(const QString &folder);

} // namespace DataBackup
