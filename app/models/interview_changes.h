#pragma once

#include <string>

class HearingFormData;

// Which interview records hold answers that no store has yet. A page marks
// its record changed when it copies changed answers into it; a successful
// store (a draft, the lifestyle draft) marks it stored. So the program can ask
// before it closes on answers that would be lost. UI thread only.
namespace InterviewChanges {

void markChanged(const HearingFormData &record);
void markStored(const HearingFormData &record);
bool hasUnstoredChanges(const HearingFormData &record);
// The record is going away; its address may be used again.
void forget(const HearingFormData &record);

// The record's answers as one text, for telling whether copying a page's
// controls changed anything. Leaves out what every copy recomputes (the entry
// date and the family summary).
std::string answersText(const HearingFormData &record);

} // namespace InterviewChanges
