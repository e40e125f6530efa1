/*
 * Tracks records by address in one process-wide set, so marking twice changes nothing and two
 * records with equal answers stay separate. An address left in the set after its record is
 * destroyed would make a new record placed there look changed.
 */
#include "interview_changes.h"

#include "models/hearing_form_data.h"
#include "utils/json.h"

#include <QSet>

namespace {

QSet<const HearingFormData *> &changedRecords()
{
    static QSet<const HearingFormData *> records;
    return records;
}

} // namespace

namespace InterviewChanges {

void markChanged(const HearingFormData &record)
{
    changedRecords().insert(&record);
}

void markStored(const HearingFormData &record)
{
    changedRecords().remove(&record);
}

bool hasUnstoredChanges(const HearingFormData &record)
{
    return changedRecords().contains(&record);
}

void forget(const HearingFormData &record)
{
    changedRecords().remove(&record);
}

std::string answersText(const HearingFormData &record)
{
    // A local copy, so the erasures leave the record untouched.
    Json basicInfo = record.toBasicInfoJson();
    basicInfo.erase("entryDate");
    basicInfo.erase("familyStructure");
    return JsonUtil::dump(basicInfo) + JsonUtil::dump(record.toPlanOverviewJson());
}

} // namespace InterviewChanges
