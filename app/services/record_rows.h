#pragma once

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "preferences_store.h"
#include "utils/errors.h"
#include "utils/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

// What the two record stores share: a record's row, and moving a table's
// value, one JSON text as earlier versions kept it (or as a restore puts it
// back), into rows.
namespace RecordRows {

StoredRecord rowOf(const SavedHearing &hearing);
StoredRecord rowOf(const DraftHearing &draft);

// A stored record as the stores read it: its JSON kept byte for byte, its
// list columns made from it now. Throws FormatError(`unreadable`) when it
// does not read. For checking and restoring a backup.
StoredRecord checkedRow(RecordTable table, const QString &key, const QByteArray &json, const QString &unreadable);

// The number of records a table's value (as earlier versions kept it)
// holds and how many of them do not read; a value that is no list at all
// is one record that does not read.
struct ValueCount
{
    int records = 0;
    int unreadable = 0;
};
ValueCount countValue(RecordTable table, const QByteArray &value);

// Moves the text stored under the table's value key into rows in the
// transaction `t`: the rows are made, read back and compared byte for byte,
// and only then is the text removed. Does nothing when no text is stored.
// Throws FormatError(`unreadable`) when the text or one of its records
// cannot be read; nothing is changed then.
void moveValueIntoRows(PreferencesStore::Transaction &t, RecordTable table, const QString &unreadable);

// The records a table's value holds, each read as the stores read it, for a
// value that cannot be moved (a read-only file). Throws
// FormatError(`unreadable`) as moveValueIntoRows does.
QList<StoredRecord> rowsOfValue(RecordTable table, const QByteArray &value, const QString &unreadable);

// Runs `read` on the table's rows, first moving a stored value into rows
// when there is one; a store that cannot be written then has its value read
// as it is. Throws what `read` throws, FormatError(`unreadable`) for a value
// that cannot be read, and PreferencesStoreError.
void readRows(PreferencesStore &store, RecordTable table, const QString &unreadable,
              const std::function<void(const QList<StoredRecord> &rows)> &read, bool withJson = true);

// Every row of the table with its list columns and without its JSON, in
// stored order, as readRows reads them.
QList<StoredRecord> readColumns(PreferencesStore &store, RecordTable table, const QString &unreadable);

// The JSON of the record stored under `key` (the last one, should there be
// more), moving a stored value into rows first as readRows does. Throws as
// readRows does.
std::optional<QByteArray> readRecord(PreferencesStore &store, RecordTable table, const QString &key,
                                     const QString &unreadable);

// The records of `rows` as `Record::fromJson` reads them. Throws
// FormatError(`unreadable`) when one cannot be read: none is skipped.
template <typename Record>
QList<Record> parse(const QList<StoredRecord> &rows, const QString &unreadable)
{
    QList<Record> records;
    records.reserve(rows.size());
    try {
        for (const StoredRecord &row : rows) {
            Json json = JsonUtil::parse(std::string_view(row.json.constData(), size_t(row.json.size())), unreadable);
            if (!json.is_object())
                throw FormatError(unreadable);
            records.append(Record::fromJson(std::move(json)));
        }
    } catch (const std::exception &) {
        throw FormatError(unreadable);
    }
    return records;
}

// The record under `key` as `Record::fromJson` reads it, or none.
template <typename Record>
std::optional<Record> load(PreferencesStore &store, RecordTable table, const QString &key, const QString &unreadable)
{
    const std::optional<QByteArray> json = readRecord(store, table, key, unreadable);
    if (!json)
        return std::nullopt;
    return parse<Record>({StoredRecord{key, *json, {}}}, unreadable).constFirst();
}

// Runs `change` in one write transaction, once the table's value was moved
// into rows and the record under `key` found readable (one that is not is
// never replaced nor removed). Throws FormatError(`unreadable`) or
// PreferencesStoreError before anything is written, and
// StateError(`writeFailed`) when the store does not take the change.
template <typename Record>
void write(PreferencesStore &store, RecordTable table, const QString &key, const QString &unreadable,
           const QString &writeFailed, const std::function<void(PreferencesStore::Transaction &)> &change)
{
    const bool written = store.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
        moveValueIntoRows(t, table, unreadable);
        if (const std::optional<QByteArray> stored = t.recordJson(table, key))
            (void)parse<Record>({StoredRecord{key, *stored, {}}}, unreadable);
        change(t);
    });
    if (!written)
        throw StateError(writeFailed);
}

} // namespace RecordRows
