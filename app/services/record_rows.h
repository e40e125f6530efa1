#pragma once

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "preferences_store.h"

#include <QList>
#include <QString>

#include <functional>

// What the two record stores share: a record's row, and moving a table's
// value, one JSON text as earlier versions kept it (or as a restore puts it
// back), into rows.
namespace RecordRows {

StoredRecord rowOf(const SavedHearing &hearing);
StoredRecord rowOf(const DraftHearing &draft);

// Moves the text stored under the table's value key into rows in the
// transaction `t`: the rows are made, read back and compared byte for byte,
// and only then is the text removed. Does nothing when no text is stored.
// Throws FormatError(`unreadable`) when the text or one of its records
// cannot be read; nothing is changed then.
void moveValueIntoRows(PreferencesStore::Transaction &t, RecordTable table, const QString &unreadable);

// The records a table's value holds, each checked as `parse` reads it, for
// reading a value that cannot be moved (a read-only file). Throws
// FormatError(`unreadable`) as moveValueIntoRows does.
QList<StoredRecord> rowsOfValue(RecordTable table, const QByteArray &value, const QString &unreadable);

// Runs `read` on the table's rows, first moving a stored value into rows
// when there is one; a store that cannot be written then has its value read
// as it is. Throws what `read` throws, FormatError(`unreadable`) for a value
// that cannot be read, and PreferencesStoreError.
void readRows(PreferencesStore &store, RecordTable table, const QString &unreadable,
              const std::function<void(const QList<StoredRecord> &rows)> &read, bool withJson = true);

} // namespace RecordRows
