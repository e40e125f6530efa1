#pragma once

#include "saved_list_entry.h"
#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "services/stored_record.h"
#include "services/store_result.h"

#include <QList>
#include <QObject>

// Builds the rows of the saved answers list from the two stores: every saved
// interview, then every telephone draft, newest first.
namespace SavedList {

// Reads the list columns of both stores; either failing fails the load, and
// so does a row the list cannot show.
void _load(QObject *context, StoreCallback<QList<SavedListEntry>> done);

// What the list shows and searches of a record, stored beside it. Throws
// when the record's name or site has the wrong type.
RecordColumns columnsOf(const SavedHearing &saved);
RecordColumns columnsOf(const DraftHearing &draft);
// The row of a stored record; FormatError for one stored without columns.
SavedListEntry entryOf(RecordTable table, const QString &key, const RecordColumns &columns);
SavedListEntry fromSaved(const SavedHearing &saved);
SavedListEntry fromDraft(const DraftHearing &draft);
// Newest first.
void sortNewestFirst(QList<SavedListEntry> &entries);

// "計画地なし", "現住所と同じ（…）", the site, or "計画地未入力".
QString _buildDraftSiteLabel(const Json &basicInfo);
// The texts of "landAttachments" that are not blank, as stored, in order.
QStringList _extractAttachments(const Json &planOverview);

} // namespace SavedList
