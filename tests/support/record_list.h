#pragma once

#include "services/preferences_store.h"

#include <QList>

// A record table held in memory, as the test stores keep it.
namespace RecordList {

// Puts `record` into `rows` as PreferencesStore::Transaction::putRecord does.
inline void put(QList<StoredRecord> &rows, const StoredRecord &record,
                PreferencesStore::Transaction::Placement placement)
{
    using Placement = PreferencesStore::Transaction::Placement;
    if (placement == Placement::InPlace) {
        for (StoredRecord &row : rows) {
            if (row.key == record.key) {
                row = record;
                return;
            }
        }
    } else if (placement == Placement::AtEnd) {
        rows.removeIf([&record](const StoredRecord &row) { return row.key == record.key; });
    }
    rows.append(record);
}

} // namespace RecordList
