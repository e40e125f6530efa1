#pragma once

#include "file_identity.h"

#include <QString>

#include <optional>

class SqlitePreferencesStore;

// The files no export or backup may be written over: the database the
// stores keep their data in, SQLite's files beside it and the copies in
// its backups folder. Written over, any of them loses data: the database
// replaced while it is open takes every later save with it.
namespace ProtectedFiles {

// The folder beside `database` that holds the automatic copies and the
// copies kept before a restore.
QString backupsFolder(const QString &database);

// Whether writing `target` would write over the database at `database`,
// its "-wal", "-shm" or "-journal" file (whether there now or not: SQLite
// makes them when it needs them), or anything in its backups folder. Files
// are compared by identity, so another name of the same file (a link, a
// relative path, other letter case on Windows) is caught too. The
// database's own identity is `databaseId` when given (SQLitePreferencesStore::
// fileIdentity, from SQLite's own handle), else read from its path; its
// journals are compared by name in its folder, and on POSIX by identity too.
bool covers(const QString &database, const QString &target,
            const std::optional<FileIdentity::Id> &databaseId = std::nullopt);
bool covers(const SqlitePreferencesStore &store, const QString &target);

// covers() for the database the stores use; false when they keep no file.
bool isProtected(const QString &target);

} // namespace ProtectedFiles
