#pragma once

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "stored_record.h"
#include "utils/json.h"

#include <QString>
#include <QStringList>

// What the saved answers list shows and searches of a record, worked out
// when the record is stored and kept beside it (RecordColumns), so that the
// list never reads a record.
namespace ListColumns {

// Throw when the record's name or site has the wrong type.
RecordColumns of(const SavedHearing &saved);
RecordColumns of(const DraftHearing &draft);

// "計画地なし", "現住所と同じ（…）", the site, or "計画地未入力".
QString _buildDraftSiteLabel(const Json &basicInfo);
// The texts of "landAttachments" that are not blank, as stored, in order.
QStringList _extractAttachments(const Json &planOverview);

} // namespace ListColumns
