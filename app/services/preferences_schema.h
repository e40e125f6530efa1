#pragma once

#include <QString>

struct sqlite3;

// What makes an SQLite file this program's preferences database: the one
// table (key TEXT PRIMARY KEY, value TEXT NOT NULL) and a mark in the file's
// header (PRAGMA application_id and user_version). A database that is valid
// but not ours, another program's or a newer version's, is never written.
namespace PreferencesSchema {

// "PLNC" as the header's application id.
inline constexpr int kApplicationId = 0x504C4E43;
// The layout of the file; a larger number was written by a newer program.
inline constexpr int kVersion = 1;

enum class State {
    Empty, // no table yet: a new file, or one left by a start that was stopped
    Unmarked, // our table, written before files were marked
    Marked, // ours
    Foreign, // another program's database
    Newer, // ours, from a newer version of the program
};

// Reads the mark and the schema; writes nothing. Throws PreferencesStoreError
// when they cannot be read.
State inspect(sqlite3 *db);

// Creates the table and the mark in an empty database, or marks an unmarked
// one of ours, in one write transaction that inspects the file again first
// (another copy of the program may be doing the same). Throws
// PreferencesStoreError when the file turns out not to be ours, or when an
// empty one cannot be set up; an unmarked file that cannot be written (made
// read-only) is left as it is.
void claim(sqlite3 *db, const QString &path);

} // namespace PreferencesSchema
