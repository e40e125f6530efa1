#pragma once

#include <QString>

#include <functional>

// Putting a finished file in place of another so that the name always
// holds one whole file, the old or the new, even after a crash or a power
// cut: the new file's bytes reach the disk first, then it is renamed over
// the name in one step, then the rename itself is made durable.
namespace AtomicFile {

// Flushes the file's bytes to the disk. Not for the live database, which
// only SQLite opens.
bool sync(const QString &path);

// Makes the renames and removals in `folder` durable (POSIX: fsync of the
// folder; Windows' write-through renames need nothing more).
bool syncFolder(const QString &folder);

// Moves the finished file `from` onto `to`, replacing a file there: `from`
// is synced, renamed in one step (rename(); on Windows MoveFileEx with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) and the folder synced.
// On failure `to` is as it was and `from` is still there.
bool replace(const QString &from, const QString &to);

// Tests only: runs `hook` with the target just before each rename of
// replace(), where a test process kills itself.
void setBeforeRenameHook(std::function<void(const QString &to)> hook);

} // namespace AtomicFile
