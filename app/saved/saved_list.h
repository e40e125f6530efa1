#pragma once

#include "saved_list_entry.h"
#include "services/store_result.h"

#include <QList>
#include <QObject>

// Builds the rows of the saved answers list from the two stores: every saved
// interview, then every telephone draft, newest first.
namespace SavedList {

// Loads both stores one after the other; either failing fails the load.
void _load(QObject *context, StoreCallback<QList<SavedListEntry>> done);

// The record moves into the entry.
SavedListEntry fromSaved(SavedHearing saved);
SavedListEntry fromDraft(DraftHearing draft);
// Newest first.
void sortNewestFirst(QList<SavedListEntry> &entries);

// "計画地なし", "現住所と同じ（…）", the site, or "計画地未入力".
QString _buildDraftSiteLabel(const Json &basicInfo);
// The texts of "landAttachments" that are not blank, as stored, in order.
QStringList _extractAttachments(const Json &planOverview);

} // namespace SavedList
