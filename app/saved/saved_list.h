#pragma once

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "saved_list_entry.h"
#include "saved_search_index.h"
#include "services/store_result.h"
#include "services/stored_record.h"

#include <QList>
#include <QObject>

#include <memory>

// Builds the rows of the saved answers list from the two stores: every saved
// interview, then every telephone draft, newest first.
namespace SavedList {

// The rows as loaded, newest first, with the search index of their texts
// (both made off the UI thread).
struct Loaded
{
    QList<SavedListEntry> entries;
    std::shared_ptr<const SavedSearchIndex> index;
};

// Reads the list columns of both stores; either failing fails the load, and
// so does a row the list cannot show.
void _load(QObject *context, StoreCallback<Loaded> done);

// The row of a stored record; FormatError for one stored without columns.
SavedListEntry entryOf(RecordTable table, const QString &key, const RecordColumns &columns);
SavedListEntry fromSaved(const SavedHearing &saved);
SavedListEntry fromDraft(const DraftHearing &draft);
// Newest first.
void sortNewestFirst(QList<SavedListEntry> &entries);
// Sets every entry's nameOrder; equal names share one. Spreads the collation
// over the machine's cores. Any thread.
void orderByName(QList<SavedListEntry> &entries);

} // namespace SavedList
