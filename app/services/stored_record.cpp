/*
 * Names the value key of each record table and joins single records into that table's JSON text:
 * one writer per text, an add for each record in output order, then finish.
 */
#include "stored_record.h"

#include "utils/json.h"

namespace StoredRecords {

QStringView valueKey(RecordTable table)
{
    return table == RecordTable::SavedHearings ? QStringView(u"saved_hearings_json_v1")
                                               : QStringView(u"hearing_drafts_by_phone_v1");
}

bool isValueKey(QStringView key, RecordTable *table)
{
    for (const RecordTable candidate : {RecordTable::SavedHearings, RecordTable::PhoneDrafts}) {
        if (key == valueKey(candidate)) {
            // Written on a match alone; for an unknown key the caller's variable keeps its old
            // value.
            if (table)
                *table = candidate;
            return true;
        }
    }
    return false;
}

ValueWriter::ValueWriter(RecordTable table)
    : m_table(table)
    , m_text(table == RecordTable::SavedHearings ? "[" : "{")
{
}

void ValueWriter::add(QStringView key, QByteArrayView json)
{
    // The exchange yields true just once, so commas fall between records: two adds give [a,b],
    // none gives [].
    if (!std::exchange(m_first, false))
        m_text += ',';
    if (m_table == RecordTable::PhoneDrafts) {
        // The key written as the JSON writer writes a string.
        m_text += QByteArray::fromStdString(JsonUtil::dump(Json(JsonUtil::toStd(key.toString()))));
        m_text += ':';
    }
    m_text += json;
}

QByteArray ValueWriter::finish()
{
    m_text += m_table == RecordTable::SavedHearings ? ']' : '}';
    // Moves the text out, which leaves the writer spent.
    return std::move(m_text);
}

} // namespace StoredRecords
