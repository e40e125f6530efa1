/*
 * Carries the land condition answers from the record to a form and back, and keeps the rules
 * between them. fromRecord fills in a location and a unit where the record has none to show, the
 * setters keep directions, survey answer and attachments consistent as the user works, and writeTo
 * trims and stores the result. Opening and writing back can therefore change a record without an
 * edit, for instance by storing the filled-in location.
 */
#include "land_condition_form.h"

#include "land_area_input.h"
#include "models/hearing_form_data.h"
#include "utils/ordered_string_set.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

const QStringList &LandConditionForm::roadDirections()
{
    static const QStringList directions{u"北"_s, u"東"_s, u"南"_s, u"西"_s, kUnknownDirection.toString(),
                                        kNoPlotYet.toString()};
    return directions;
}

const QStringList &LandConditionForm::surveyChoices()
{
    static const QStringList choices{u"希望する"_s, u"希望しない"_s, u"調査済み（既に資料がある）"_s};
    return choices;
}

LandConditionForm LandConditionForm::fromRecord(const HearingFormData &record)
{
    LandConditionForm form;
    // The plan's site line stands in only for a blank location, so one already stored is not
    // replaced.
    form.location = TextUtil::trimmed(record.landLocation).isEmpty() ? record.planSiteLineForLandLocation()
                                                                     : record.landLocation;
    form.area = record.landArea;
    form.areaUnit = LandAreaInput::initialUnit(record.landAreaUnit, record.landArea);
    // Inserted in stored order without the rule of setRoadDirection, so a record that combines
    // わからない with a side loads with both.
    for (const QString &direction : record.landRoadDirections)
        form.directions.insert(direction);
    form.shape = record.landShape;
    form.roadAccess = record.landRoadAccess;
    form.elevation = record.landElevationDiff;
    form.existingBuilding = record.landExistingBuilding;
    form.concerns = record.landConcerns;
    // An answer that is none of the three is kept until a box is touched.
    form.surveyRequest = record.landSurveyRequest;
    form.surveyOther = record.landSurveyOtherNote;
    form.attachments = record.landAttachments;
    return form;
}

void LandConditionForm::writeTo(HearingFormData &record) const
{
    record.landLocation = TextUtil::trimmed(location);
    record.landArea = TextUtil::trimmed(area);
    record.landAreaUnit = LandAreaInput::storedUnit(area, areaUnit);
    record.landRoadDirections = directions.items();
    record.landShape = TextUtil::trimmed(shape);
    record.landRoadAccess = TextUtil::trimmed(roadAccess);
    record.landElevationDiff = TextUtil::trimmed(elevation);
    record.landExistingBuilding = TextUtil::trimmed(existingBuilding);
    record.landConcerns = TextUtil::trimmed(concerns);
    record.landSurveyRequest = surveyRequest;
    record.landSurveyOtherNote = TextUtil::trimmed(surveyOther);
    record.landAttachments = attachments;

    // LandSearchForm::writeTo empties the land condition answers in turn, so the form written last
    // decides which of the two groups survives.
    record.searchPreferredArea.clear();
    record.searchSchoolDistrict.clear();
    record.searchTransport.clear();
    record.searchLandBudget.clear();
    record.searchLandSize.clear();
    record.searchLandSizeUnit.clear();
    record.searchSunlight.clear();
    record.searchEnvironmentPreference.clear();
    record.searchAnxieties.clear();
}

void LandConditionForm::setRoadDirection(const QString &direction, bool checked)
{
    if (!checked) {
        directions.remove(direction);
        return;
    }
    if (direction == kUnknownDirection || direction == kNoPlotYet) {
        // Replaces the whole set: 土地未定 checked after 北 and 東 leaves 土地未定 alone.
        directions = OrderedStringSet{direction};
        return;
    }
    // Both standalone entries go before the side is added, so わからない, then 北, then 東 ends as 北, 東.
    directions.remove(kUnknownDirection.toString());
    directions.remove(kNoPlotYet.toString());
    directions.insert(direction);
}

void LandConditionForm::setSurveyRequest(const QString &choice, bool checked)
{
    // Unchecking counts only for the current answer. If the old box reports its uncheck after the
    // new one was checked, the new answer stays.
    if (checked)
        surveyRequest = choice;
    else if (surveyRequest == choice)
        surveyRequest.clear();
}

void LandConditionForm::addAttachments(const QStringList &paths)
{
    // The list becomes an insertion-ordered set: a path stored twice by an
    // older record folds into its first place.
    OrderedStringSet set;
    for (const QString &path : std::as_const(attachments))
        set.insert(path);
    for (const QString &path : paths)
        set.insert(path);
    attachments = set.items();
}

void LandConditionForm::removeAttachment(const QString &path)
{
    attachments.removeOne(path);
}

QString LandConditionForm::areaPreview() const
{
    return LandAreaInput::preview(area, areaUnit);
}
