/*
 * Carries the land search answers between the record and a form. fromRecord copies the texts as
 * stored and leaves the unit to LandAreaInput; writeTo trims them and then empties the land
 * condition group, so a record written here holds no plot answers, whatever it held before.
 * LandConditionForm does the reverse with its own group.
 */
#include "land_search_form.h"

#include "land_area_input.h"
#include "models/hearing_form_data.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

LandSearchForm LandSearchForm::fromRecord(const HearingFormData &record)
{
    LandSearchForm form;
    form.area = record.searchPreferredArea;
    form.school = record.searchSchoolDistrict;
    form.transport = record.searchTransport;
    form.budget = record.searchLandBudget;
    form.size = record.searchLandSize;
    form.sizeUnit = LandAreaInput::initialUnit(record.searchLandSizeUnit, record.searchLandSize);
    form.sunlight = record.searchSunlight;
    form.environment = record.searchEnvironmentPreference;
    form.anxieties = record.searchAnxieties;
    return form;
}

void LandSearchForm::writeTo(HearingFormData &record) const
{
    record.searchPreferredArea = TextUtil::trimmed(area);
    record.searchSchoolDistrict = TextUtil::trimmed(school);
    record.searchTransport = TextUtil::trimmed(transport);
    record.searchLandBudget = TextUtil::trimmed(budget);
    record.searchLandSize = TextUtil::trimmed(size);
    record.searchLandSizeUnit = LandAreaInput::storedUnit(size, sizeUnit);
    record.searchSunlight = TextUtil::trimmed(sunlight);
    record.searchEnvironmentPreference = TextUtil::trimmed(environment);
    record.searchAnxieties = TextUtil::trimmed(anxieties);

    // Pointers let one loop clear all the text answers; the two lists follow separately because
    // they are not strings. A text answer added to the land condition page belongs in this list
    // too, or it would survive in a record without a plot.
    for (QString *answer : {&record.landLocation, &record.landArea, &record.landAreaUnit, &record.landShape,
                            &record.landDirection, &record.landRoadAccess, &record.landElevationDiff,
                            &record.landExistingBuilding, &record.landConcerns, &record.landSurveyRequest,
                            &record.landSurveyOtherNote}) {
        answer->clear();
    }
    record.landRoadDirections.clear();
    record.landAttachments.clear();
}

QString LandSearchForm::sizePreview() const
{
    return LandAreaInput::preview(size, sizeUnit);
}

QString LandSearchForm::nextCaption(bool planOverviewNext)
{
    return planOverviewNext ? u"計画概要へ"_s : u"要望入力へ"_s;
}
