/*
 * Turns a record into the label and value rows of the summary and the customer PDF. Constant
 * tables pair a label with a small reader function, and flags or a second reader mark where the
 * two views part. sections picks the tables for a record, choosing between the two land tables by
 * projectSiteMissing; rows then walks one table, drops what the view does not show and calls the
 * readers on the record. Nothing is cached, so a changed record needs both calls again. The order
 * in a table is the order on the page.
 */
#include "hearing_field_rows.h"

#include "hearing_review_helper.h"
#include "hearing_summary_rows.h"
#include "models/hearing_form_data.h"
#include "utils/hearing_value_formatters.h"

using namespace Qt::StringLiterals;
using namespace HearingValueFormatters;

namespace HearingFieldRows {

namespace {

// The member is a template argument, not a captured value, so every field gets a plain function
// whose address fits the Read pointer in the table.
template<QString HearingFormData::*Member>
QString text(const HearingFormData &r)
{
    return r.*Member;
}

// Appends the counter to the stored text without parsing it: "2" reads as "2人".
template<QString HearingFormData::*Member>
QString persons(const HearingFormData &r)
{
    return r.*Member + u"人"_s;
}

QString entryDate(const HearingFormData &r)
{
    return HearingSummaryRows::_formatEntryDateWareki(r.entryDate);
}

QString phone(const HearingFormData &r)
{
    return HearingSummaryRows::_formatPhone(r.phone);
}

QString projectSite(const HearingFormData &r)
{
    return HearingSummaryRows::_displayProjectSite(r);
}

QString projectSiteMissing(const HearingFormData &r)
{
    return r.projectSiteMissing ? u"あり"_s : u"なし"_s;
}

// The answer is put together from four members, so the wish page's schedule texts appear in this
// row and have no row of their own among the wishes.
QString moveIn(const HearingFormData &r)
{
    return formatMoveInAnswer(r.desiredMoveIn, r.moveInTimingDetail, r.wishScheduleConditions, r.wishSchedule);
}

QString searchLandSize(const HearingFormData &r)
{
    return formatLandAreaWithBothUnits(r.searchLandSize, r.searchLandSizeUnit);
}

QString landArea(const HearingFormData &r)
{
    return formatLandAreaWithBothUnits(r.landArea, r.landAreaUnit);
}

// Directions keep their stored order: 北 and 東 read as "北、東". An empty list gives an empty text,
// which the views treat as unanswered.
QString roadDirections(const HearingFormData &r)
{
    return r.landRoadDirections.join(u"、");
}

QString landFiles(const HearingFormData &r)
{
    return r.landAttachments.join(u'\n');
}

// Paths are printed exactly as they were picked.
QString printedLandFiles(const HearingFormData &r)
{
    // A row with pdfRead skips the blank rule in rows, so the unanswered text has to be supplied
    // here; otherwise an empty list would print as an empty cell.
    return r.landAttachments.isEmpty() ? QString::fromUtf16(kUnansweredText) : landFiles(r);
}

QString exteriorImages(const HearingFormData &r)
{
    return formatExteriorAttachmentSummary(r.exteriorImageAttachments, r.exteriorImageComments);
}

QString wishOther(const HearingFormData &r)
{
    return formatWishOther(r.wishOther);
}

// The record is not looked at: this reader sits only in the table that sections picks when a plot
// exists. The unnamed parameter keeps the signature that Read asks for.
QString siteOwned(const HearingFormData &)
{
    return u"計画地あり"_s;
}

QString siteToFind(const HearingFormData &)
{
    return u"計画地なし（未定）"_s;
}

// With no plot there is no road side to ask about, so both views show this fixed answer.
QString roadUndecided(const HearingFormData &)
{
    return u"土地未定"_s;
}

// The telephone row is in both views, but only the summary formats the number; the PDF takes the
// stored text. The label 計画地 stands twice, and since one row is summaryOnly and the other pdfOnly,
// a view shows it once.
const FieldRow kBasicInfo[] = {
    {.label = u"記入年月日", .read = entryDate, .summaryOnly = true},
    {.label = u"お客様名", .read = text<&HearingFormData::customerName>},
    {.label = u"フリガナ", .read = text<&HearingFormData::customerFurigana>, .summaryOnly = true},
    {.label = u"電話番号", .read = text<&HearingFormData::phone>, .summaryRead = phone},
    {.label = u"メールアドレス", .read = text<&HearingFormData::email>},
    {.label = u"郵便番号", .read = text<&HearingFormData::postalCode>, .summaryOnly = true},
    {.label = u"現住所", .read = text<&HearingFormData::currentAddress>, .summaryOnly = true},
    {.label = u"計画地", .read = projectSite, .summaryOnly = true},
    {.label = u"配偶者 有無", .read = text<&HearingFormData::spouseStatus>, .summaryOnly = true},
    {.label = u"子ども（男）人数", .read = persons<&HearingFormData::childBoyCount>, .summaryOnly = true},
    {.label = u"子ども（女）人数", .read = persons<&HearingFormData::childGirlCount>, .summaryOnly = true},
    {.label = u"家族構成", .read = text<&HearingFormData::familyStructure>},
    {.label = u"その他の家族構成", .read = text<&HearingFormData::otherFamilyNotes>},
    // The PDF prints the site as typed, after the family, and the flag the
    // PDF's content leaves out of the page.
    {.label = u"計画地", .read = text<&HearingFormData::projectSite>, .pdfOnly = true},
    {.label = u"計画地なしフラグ", .read = projectSiteMissing, .pdfOnly = true},
};

const FieldRow kPlanOverview[] = {
    {.label = u"計画種別", .read = text<&HearingFormData::planType>},
    {.label = u"希望階数", .read = text<&HearingFormData::desiredFloors>},
    {.label = u"階数・空間についての補足", .read = text<&HearingFormData::desiredFloorsNote>},
    {.label = u"希望延床面積", .read = text<&HearingFormData::desiredArea>},
    {.label = u"希望予算", .read = text<&HearingFormData::desiredBudget>},
    {.label = u"入居希望時期", .read = moveIn},
    {.label = u"その他メモ（任意）", .read = text<&HearingFormData::otherMemo>, .pdfLabel = u"その他メモ"},
};

// Used while projectSiteMissing is set. The status row is for the summary only, so the PDF shows
// nine of these ten rows.
const FieldRow kLandToFind[] = {
    {.label = u"計画地状況", .read = siteToFind, .summaryOnly = true},
    {.label = u"希望エリア", .read = text<&HearingFormData::searchPreferredArea>},
    {.label = u"学区の希望", .read = text<&HearingFormData::searchSchoolDistrict>},
    {.label = u"駅や交通の希望", .read = text<&HearingFormData::searchTransport>},
    {.label = u"土地予算", .read = text<&HearingFormData::searchLandBudget>},
    {.label = u"希望する土地の広さ", .read = searchLandSize},
    {.label = u"道路方位", .read = roadUndecided},
    {.label = u"日当たりの希望", .read = text<&HearingFormData::searchSunlight>},
    {.label = u"環境・利便性の希望",
     .read = text<&HearingFormData::searchEnvironmentPreference>,
     .pdfLabel = u"静かな環境／利便性などの希望"},
    {.label = u"土地探しで不安なこと", .read = text<&HearingFormData::searchAnxieties>},
};

// Used while projectSiteMissing is clear. The road row reads the list landRoadDirections; the
// older single landDirection has no row here, because loading a record copies a plain compass
// direction into the list.
const FieldRow kLandOwned[] = {
    {.label = u"計画地状況", .read = siteOwned, .summaryOnly = true},
    {.label = u"土地所在地", .read = text<&HearingFormData::landLocation>},
    {.label = u"土地面積", .read = landArea},
    {.label = u"敷地のどちら側に道路があるか", .read = roadDirections},
    {.label = u"敷地形状", .read = text<&HearingFormData::landShape>},
    {.label = u"接道状況", .read = text<&HearingFormData::landRoadAccess>},
    {.label = u"高低差の有無", .read = text<&HearingFormData::landElevationDiff>},
    {.label = u"既存建物の有無", .read = text<&HearingFormData::landExistingBuilding>},
    {.label = u"土地について気になること", .read = text<&HearingFormData::landConcerns>},
    {.label = u"土地・役所調査について", .read = text<&HearingFormData::landSurveyRequest>},
    {.label = u"その他・補足", .read = text<&HearingFormData::landSurveyOtherNote>},
    {.label = u"添付資料", .read = landFiles, .pdfLabel = u"土地資料添付", .pdfRead = printedLandFiles},
};

// The study and family cloak places are separate members of the record and stand beside the wishes
// they belong to, not at the end.
const FieldRow kWishes[] = {
    {.label = u"建物全体の希望", .read = text<&HearingFormData::wishBuildingOverall>},
    {.label = u"間取りの希望", .read = text<&HearingFormData::wishLayout>},
    {.label = u"LDKの希望", .read = text<&HearingFormData::wishLdk>},
    {.label = u"キッチンの希望", .read = text<&HearingFormData::wishKitchen>},
    {.label = u"浴室・洗面・トイレの希望", .read = text<&HearingFormData::wishBathWashToilet>},
    {.label = u"寝室・子ども室の希望", .read = text<&HearingFormData::wishBedroomKids>},
    {.label = u"書斎・ワークスペースの希望場所", .read = text<&HearingFormData::studyLocation>},
    {.label = u"収納の希望", .read = text<&HearingFormData::wishStorage>},
    {.label = u"ファミリークロークを設けたい場所", .read = text<&HearingFormData::familyCloakNear>},
    {.label = u"外観デザインの希望", .read = text<&HearingFormData::wishExteriorDesign>},
    {.label = u"外観参考画像とコメント", .read = exteriorImages},
    {.label = u"駐車場・外構の希望", .read = text<&HearingFormData::wishParkingExterior>},
    {.label = u"予算に関する希望", .read = text<&HearingFormData::wishBudget>},
    {.label = u"その他自由記入", .read = wishOther},
};

} // namespace

// The spans point into constant tables that live as long as the program, so the returned list may
// outlast the record. Only the choice of land table depends on the record. The two land tables are
// arrays of different lengths and so of different types; converting both to a span gives the
// conditional one common type.
QList<Section> sections(const HearingFormData &record)
{
    return {
        {u"基本情報", u"基本情報", kBasicInfo},
        {u"計画概要", u"計画概要", kPlanOverview},
        {u"土地情報", u"土地について", record.projectSiteMissing ? std::span<const FieldRow>(kLandToFind) : std::span<const FieldRow>(kLandOwned)},
        {u"ポラニカ", u"住まいへの希望", kWishes},
    };
}

Rows rows(const Section &section, View view, const HearingFormData &record)
{
    Rows shown;
    shown.reserve(qsizetype(section.rows.size()));
    for (const FieldRow &row : section.rows) {
        // The summary prefers summaryRead and falls back to read. Its values are passed on even
        // when blank, since that view fills in "未入力" itself.
        if (view == View::Summary) {
            if (!row.pdfOnly)
                shown.append({row.label.toString(), (row.summaryRead ? row.summaryRead : row.read)(record)});
        } else if (!row.summaryOnly) {
            // The PDF uses its own label only where one is given. pdfRead replaces both the reader
            // and the blank rule: a land record without files gives an empty value in the summary
            // but the unanswered text here.
            const QStringView label = row.pdfLabel.isEmpty() ? row.label : row.pdfLabel;
            shown.append({label.toString(),
                          row.pdfRead ? row.pdfRead(record) : HearingReviewHelper::_v(row.read(record))});
        }
    }
    return shown;
}

} // namespace HearingFieldRows
