// The plan overview, land condition and land search pages, empty and filled.

#include "scene.h"

#include "screens/land_condition_screen.h"
#include "screens/land_search_preference_screen.h"
#include "screens/plan_overview_screen.h"

using namespace Qt::StringLiterals;

namespace Review {

namespace {

// Starts from sampleRecord() and overwrites the plan answers, so the customer, family and address
// fields stay the same as on pages that use the plain sample.
HearingFormData planRecord()
{
    HearingFormData record = sampleRecord();
    record.planType = u"建替え"_s;
    record.desiredFloors = u"2階"_s; // an answer from older lists
    record.desiredFloorsNote = u"吹抜けのあるリビング"_s;
    record.desiredArea = u"30～35坪程度"_s;
    record.desiredBudget = u"3,000～3,500万円程度"_s;
    record.moveInTiming = u"具体的な希望時期がある"_s;
    record.moveInTimingDetail = u"2027年4月頃"_s;
    // Free text that differs from moveInTiming above, unlike wishRecord() in the wish scenarios,
    // where both fields hold the same answer.
    record.desiredMoveIn = u"来年の春"_s;
    record.wishScheduleConditions = u"・子どもの入学時期に合わせたい"_s;
    record.otherMemo = u"親の介護も考えて1階に寝室を置きたい"_s;
    return record;
}

HearingFormData landRecord()
{
    // Adds land answers to the sample customer; both filled land condition scenarios build their
    // own copy through this function.
    HearingFormData record = sampleRecord();
    record.landArea = u"165.5"_s;
    record.landAreaUnit = u"㎡"_s;
    record.landRoadDirections = {u"南"_s, u"東"_s};
    record.landShape = u"ほぼ整形、やや南北に長い"_s;
    record.landRoadAccess = u"南側 幅員6mの公道に8m接道"_s;
    record.landElevationDiff = u"道路より約50cm高い"_s;
    record.landExistingBuilding = u"木造2階建て（解体予定）"_s;
    record.landConcerns = u"北側の隣家との距離が近い"_s;
    record.landSurveyRequest = u"希望する"_s;
    // Raw literals keep the backslashes as they are; in an ordinary literal the \U of \Users would
    // begin a universal character name. The three names differ clearly in length and folder.
    record.landAttachments = {uR"(C:\Users\yamada\Documents\土地資料\公図.pdf)"_s,
                              uR"(C:\Users\yamada\Documents\土地資料\登記簿謄本_全部事項証明書_2025年3月取得分.pdf)"_s,
                              uR"(C:\Users\yamada\Pictures\現地写真_南側道路から.jpg)"_s};
    return record;
}

HearingFormData searchRecord()
{
    HearingFormData record = sampleRecord();
    record.projectSiteMissing = true;
    record.searchPreferredArea = u"横浜市青葉区、都筑区"_s;
    record.searchSchoolDistrict = u"今の小学校の学区のまま"_s;
    record.searchTransport = u"東急田園都市線の駅から徒歩15分以内"_s;
    record.searchLandBudget = u"2,500万円まで"_s;
    record.searchLandSize = u"50"_s;
    record.searchLandSizeUnit = u"坪"_s;
    record.searchSunlight = u"南向きで日当たりのよい土地"_s;
    record.searchEnvironmentPreference = u"静かな住宅街"_s;
    record.searchAnxieties = u"土地と建物の予算の配分がわからない"_s;
    return record;
}

} // namespace

QList<Scenario> planAndLandScenarios()
{
    // Each lambda copies its data into the scene with scene.record(), because the page is still on
    // the stack when the lambda's own locals are gone. scrollTo() comes after push(), which
    // settles first, so the position is read from a page that has been laid out.
    return {
        {u"plan-overview-1-top"_s, kWindow,
         [](Scene &scene) { scene.push<PlanOverviewScreen>(scene.record(sampleRecord()), false); }},
        {u"plan-overview-2-filled"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<PlanOverviewScreen>(scene.record(planRecord()), false);
             scrollTo(page, u"plan-budget"_s);
         }},
        {u"land-condition-1-top"_s, kWindow,
         [](Scene &scene) { scene.push<LandConditionScreen>(scene.record(sampleRecord())); }},
        {u"land-condition-2-filled"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<LandConditionScreen>(scene.record(landRecord()));
             scrollTo(page, u"land-road-question"_s);
         }},
        {u"land-condition-3-attachments"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<LandConditionScreen>(scene.record(landRecord()));
             scrollTo(page, u"land-survey-heading"_s);
         }},
        {u"land-search-1-top"_s, kWindow,
         [](Scene &scene) { scene.push<LandSearchPreferenceScreen>(scene.record(sampleRecord()), true); }},
        {u"land-search-2-filled"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<LandSearchPreferenceScreen>(scene.record(searchRecord()), false);
             // With 120 in place of the default 24, more of the content before the size question
             // stays in view: a widget at y 900 gives a scroll value of 780, not 876.
             scrollTo(page, u"search-size"_s, 120);
         }},
    };
}

} // namespace Review
