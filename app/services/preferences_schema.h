#pragma once

#include "stored_record.h"

#include <QString>

struct sqlite3;

// What makes an SQLite file this program's preferences database: the table of
// values (key TEXT PRIMARY KEY, value TEXT NOT NULL), since version 2 the
// record tables (saved_hearings, phone_drafts: one row per record), and a mark
// in the file's header (PRAGMA application_id and user_version). A database
// that is valid but not ours, another program's or a newer version's, is
// never written.
namespace PreferencesSchema {

// "PLNC" as the header's application id.
inline constexpr int kApplicationId = 0x504C4E43;
// The layout of the file; a larger number was written by a newer program.
// 1: the values alone; 2: the record tables beside them.
inline constexpr int kVersion = 2;

enum class State {
    Empty, // no table yet: a new file, or one left by a start that was stopped
    Unmarked, // our table, written before files were marked
    Marked, // ours, this version's layout
    Older, // ours, an earlier version's layout (no record tables)
    Foreign, // another program's database
    Newer, // ours, from a newer version of the program
};

// Reads the mark and the schema; writes nothing. Throws PreferencesStoreError
// when they cannot be read.
State inspect(sqlite3 *db);

// Whether a file in `state` (Unmarked, Older or Marked) holds exactly what
// our versions make and nothing else: the tables with their columns, the
// indexes over their columns, SQLite's statistics at most, and no view,
// trigger, virtual table or other object. Checked before anything of an offered file is read, so that none
// of its SQL runs. Throws PreferencesStoreError when the schema cannot be
// read.
bool isExactlyOurs(sqlite3 *db, State state);

// The SQL name of a record table.
const char *tableName(RecordTable table);

// Whether a marked file has the list's indexes (files of this version made
// before them have not).
bool hasListIndexes(sqlite3 *db);

// Creates the tables and the mark in an empty database, marks an unmarked
// one of ours, adds the record tables to an older one, or the list's indexes
// to a marked one without them, in one write transaction that inspects the
// file again first
// (another copy of the program may be doing the same). Throws
// PreferencesStoreError when the file turns out not to be ours, or when an
// empty one cannot be set up; an unmarked file that cannot be written (made
// read-only) is left as it is.
void claim(sqlite3 *db, const QString &path);

} // namespace PreferencesSchema
