#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The two kinds of records kept one row each: finished interviews by id, and
// telephone drafts by the digits of the number.
enum class RecordTable { SavedHearings, PhoneDrafts };

// What the saved answers list shows and searches of a record, kept beside
// it so that the list never parses a record.
struct RecordColumns
{
    QString name;
    QString furigana;
    QString telephone;
    QString phoneDigits;
    QString site;
    // The record's time as ISO 8601 local time, which sorts as text.
    QString updatedAt;
    QString step;
    int attachments = 0;
    QString searchText;
};

// One record as stored: its key (id or number), its JSON object exactly as
// written, and its list columns.
struct StoredRecord
{
    QString key;
    QByteArray json;
    RecordColumns columns;
};

namespace StoredRecords {

// The key under which the whole table was one JSON text before records had
// rows of their own: "saved_hearings_json_v1" (an array in stored order),
// "hearing_drafts_by_phone_v1" (an object by number).
QStringView valueKey(RecordTable table);
// The table whose value is kept under `key`, if any.
bool isValueKey(QStringView key, RecordTable *table = nullptr);

// Appends one record to the table's JSON value as `valueOf` builds it: the
// text as the value had it, byte for byte ("[a,b]" or "{\"k\":a}").
class ValueWriter final
{
public:
    explicit ValueWriter(RecordTable table);
    void add(QStringView key, QByteArrayView json);
    QByteArray finish();

private:
    RecordTable m_table;
    QByteArray m_text;
    bool m_first = true;
};

} // namespace StoredRecords
