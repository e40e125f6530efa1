/*
 * Makes table rows from hearings and drafts, and moves the single JSON text that may stand under a
 * table's value key into such rows. Both store readers look for that text in a read transaction
 * first; only when it is there do they open a write transaction, which moves it and reads the
 * result. When that write is not taken, they build the rows from the text already in hand, so a
 * store that cannot be written still reads.
 */
#include "record_rows.h"

#include "list_columns.h"
#include "preferences_store_error.h"
#include "utils/errors.h"
#include "utils/json.h"

#include <QHash>

#include <string_view>

using namespace Qt::StringLiterals;

namespace RecordRows {

namespace {

QByteArray textOf(const Json &json)
{
    return QByteArray::fromStdString(JsonUtil::dump(json));
}

// A record whose name or site has the wrong type still reads and is still
// stored as ever (only the list cannot show it, as before rows): its
// columns then hold its time alone, and no name.
template <typename Record>
RecordColumns columnsOrTime(const Record &record, const LocalDateTime &time, const QString &step)
{
    try {
        return ListColumns::of(record);
    } catch (const std::exception &) {
        RecordColumns columns;
        columns.updatedAt = time.toIsoString();
        columns.step = step;
        return columns;
    }
}

RecordColumns columnsOf(const SavedHearing &hearing)
{
    // In the fallback the creation time fills updatedAt and the step stays empty.
    return columnsOrTime(hearing, hearing.createdAt(), QString());
}

RecordColumns columnsOf(const DraftHearing &draft)
{
    return columnsOrTime(draft, draft.updatedAt(), draft.step());
}

} // namespace

StoredRecord rowOf(const SavedHearing &hearing)
{
    return {hearing.id(), textOf(hearing.toJson()), columnsOf(hearing)};
}

StoredRecord rowOf(const DraftHearing &draft)
{
    return {draft.phoneKey(), textOf(draft.toJson()), columnsOf(draft)};
}

StoredRecord checkedRow(RecordTable table, const QString &key, const QByteArray &json, const QString &unreadable)
{
    try {
        const Json element = JsonUtil::parse(std::string_view(json.constData(), size_t(json.size())), unreadable);
        // Valid JSON may still be a number or an array, which is no record.
        if (!element.is_object())
            throw FormatError(unreadable);
        // The JSON is parsed only to check it and to make the columns; the row gets the caller's
        // key and bytes unchanged.
        if (table == RecordTable::SavedHearings)
            return {key, json, columnsOf(SavedHearing::fromJson(element))};
        return {key, json, columnsOf(DraftHearing::fromJson(element))};
    } catch (const std::exception &) {
        throw FormatError(unreadable);
    }
}

ValueCount countValue(RecordTable table, const QByteArray &value)
{
    ValueCount count;
    try {
        // Drafts are a map by key, saved hearings a plain list.
        JsonUtil::forEachMember(std::string_view(value.constData(), size_t(value.size())),
                                table == RecordTable::PhoneDrafts, QString(), [&](const Json *, const Json &element) {
            // Counted before it is read, so a bad record is in both numbers: three records with
            // one bad give 3 and 1.
            ++count.records;
            try {
                if (table == RecordTable::SavedHearings)
                    (void)SavedHearing::fromJson(element);
                else
                    (void)DraftHearing::fromJson(element);
            } catch (const std::exception &) {
                ++count.unreadable;
            }
        });
    } catch (const std::exception &) {
        // The failure itself counts as one more unreadable record: after two good ones the result
        // is 3 and 1, with none visited 1 and 1.
        return {count.records + 1, count.unreadable + 1};
    }
    return count;
}

QList<StoredRecord> rowsOfValue(RecordTable table, const QByteArray &value, const QString &unreadable)
{
    const std::string_view text(value.constData(), size_t(value.size()));
    QList<StoredRecord> rows;
    // A key the map holds twice keeps its first place and its last record, as
    // the parser reads such a map whole.
    QHash<QString, qsizetype> rowOfKey;
    try {
        JsonUtil::forEachMember(text, table == RecordTable::PhoneDrafts, unreadable,
                                [&](const Json *key, const Json &element) {
            // The record as it was written; its columns as it reads.
            if (!key) {
                // List entries are not merged: two hearings with the same id become two rows.
                const SavedHearing hearing = SavedHearing::fromJson(element);
                rows.append({hearing.id(), textOf(element), columnsOf(hearing)});
                return;
            }
            // The row's key is the map's key, not the phone key read from the draft.
            StoredRecord row{JsonUtil::toQString(key->get_ref<const std::string &>()), textOf(element),
                             columnsOf(DraftHearing::fromJson(element))};
            if (const auto it = rowOfKey.constFind(row.key); it != rowOfKey.constEnd()) {
                // Keys A, B, A give two rows, A then B, with A holding the third record.
                rows[*it] = std::move(row);
            } else {
                // The size before the append is the index the new row gets; the key is copied
                // here, before the row is moved from.
                rowOfKey.insert(row.key, rows.size());
                rows.append(std::move(row));
            }
        });
    } catch (const std::exception &) {
        // One bad record fails the whole value; none is skipped.
        throw FormatError(unreadable);
    }
    return rows;
}

void moveValueIntoRows(PreferencesStore::Transaction &t, RecordTable table, const QString &unreadable)
{
    const QString key = StoredRecords::valueKey(table).toString();
    const std::optional<QByteArray> value = t.value(key);
    if (!value)
        return;
    // Parsed before the first change, so an unreadable text throws with the table still untouched.
    const QList<StoredRecord> rows = rowsOfValue(table, *value, unreadable);
    // The text replaces rows already in the table rather than joining them. Append below keeps
    // hearings that share an id; a placement that replaces by key would lose one and fail the
    // comparison.
    t.clearRecords(table);
    for (const StoredRecord &row : rows)
        t.putRecord(table, row, PreferencesStore::Transaction::Placement::Append);
    // The text goes only once the rows read back as it had them.
    const QList<StoredRecord> stored = t.records(table, true);
    // Unequal sizes end the loop before it starts, which keeps both at() calls in range.
    bool same = stored.size() == rows.size();
    for (qsizetype i = 0; same && i < rows.size(); ++i)
        same = stored.at(i).key == rows.at(i).key && stored.at(i).json == rows.at(i).json;
    // Throwing inside the transaction undoes the clearing and the new rows, so the text stays
    // stored.
    if (!same)
        throw PreferencesStoreError(u"%1 did not read back as written"_s.arg(key));
    t.removeValue(key);
}

void readRows(PreferencesStore &store, RecordTable table, const QString &unreadable,
              const std::function<void(const QList<StoredRecord> &rows)> &read, bool withJson)
{
    const QString key = StoredRecords::valueKey(table).toString();
    std::optional<QByteArray> value;
    const bool readDone = store.transact(PreferencesStore::Access::Read, [&](PreferencesStore::Transaction &t) {
        // Kept outside the transaction: it decides whether a move is needed and is the fallback
        // when the move is not taken.
        value = t.value(key);
        if (!value)
            read(t.records(table, withJson));
    });
    if (!readDone)
        throw PreferencesStoreError(u"the data could not be read"_s);
    // Without a text, the callback has already run on the rows above.
    if (!value)
        return;
    // A value stored the earlier way: moved into rows once, then read.
    const bool moved = store.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
        // Looks for the text again, so if another thread or process moved it in between, this does
        // nothing and the rows are read as they stand.
        moveValueIntoRows(t, table, unreadable);
        read(t.records(table, withJson));
    });
    if (!moved)
        read(rowsOfValue(table, *value, unreadable));
}

QList<StoredRecord> readColumns(PreferencesStore &store, RecordTable table, const QString &unreadable)
{
    QList<StoredRecord> columns;
    // Assigning rather than appending means the last call of the callback decides the result.
    readRows(store, table, unreadable, [&columns](const QList<StoredRecord> &rows) { columns = rows; }, false);
    return columns;
}

std::optional<QByteArray> readRecord(PreferencesStore &store, RecordTable table, const QString &key,
                                     const QString &unreadable)
{
    const QString valueKey = StoredRecords::valueKey(table).toString();
    std::optional<QByteArray> value;
    std::optional<QByteArray> json;
    const bool readDone = store.transact(PreferencesStore::Access::Read, [&](PreferencesStore::Transaction &t) {
        // The text and the row are looked up in one transaction, so both answers belong to the
        // same state of the store.
        value = t.value(valueKey);
        if (!value)
            json = t.recordJson(table, key);
    });
    if (!readDone)
        throw PreferencesStoreError(u"the data could not be read"_s);
    if (!value)
        return json;
    const bool moved = store.transact(PreferencesStore::Access::Write, [&](PreferencesStore::Transaction &t) {
        moveValueIntoRows(t, table, unreadable);
        json = t.recordJson(table, key);
    });
    // Still nullopt when no moved row has the key.
    if (moved)
        return json;
    // The last of the key, as recordJson finds it.
    const QList<StoredRecord> rows = rowsOfValue(table, *value, unreadable);
    // Searched from the back: for ids x, y, x the third row answers for x.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (it->key == key)
            return it->json;
    }
    return std::nullopt;
}

} // namespace RecordRows
