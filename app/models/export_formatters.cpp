#include "export_formatters.h"

#include "hearing_review_helper.h"
#include "models/hearing_form_data.h"
#include "utils/hearing_value_formatters.h"
#include "utils/text_util.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

using HearingReviewHelper::_v;

namespace ExportFormatters {

namespace {

// Long answers are printed in pieces so that no single table cell outgrows a page.
constexpr qsizetype kPdfPieceCodePoints = 300;

QString yesNo(bool value)
{
    return value ? u"あり"_s : u"なし"_s;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

Rows basicInfoPairs(const HearingFormData &record)
{
    return {
        {u"お客様名"_s, _v(record.customerName)},
        {u"電話番号"_s, _v(record.phone)},
        {u"メールアドレス"_s, _v(record.email)},
        {u"家族構成"_s, _v(record.familyStructure)},
        {u"その他の家族構成"_s, _v(record.otherFamilyNotes)},
        {u"計画地"_s, _v(record.projectSite)},
        {u"計画地なしフラグ"_s, yesNo(record.projectSiteMissing)},
    };
}

Rows planOverviewPairs(const HearingFormData &record)
{
    const QString moveIn = HearingValueFormatters::formatMoveInAnswer(
        record.desiredMoveIn, record.moveInTimingDetail, record.wishScheduleConditions, record.wishSchedule);
    return {
        {u"計画種別"_s, _v(record.planType)},
        {u"希望階数"_s, _v(record.desiredFloors)},
        {u"階数・空間についての補足"_s, _v(record.desiredFloorsNote)},
        {u"希望延床面積"_s, _v(record.desiredArea)},
        {u"希望予算"_s, _v(record.desiredBudget)},
        {u"入居希望時期"_s, _v(moveIn)},
        {u"その他メモ"_s, _v(record.otherMemo)},
    };
}

Rows landInfoPairs(const HearingFormData &record)
{
    using HearingValueFormatters::formatLandAreaWithBothUnits;
    if (record.projectSiteMissing) {
        return {
            {u"希望エリア"_s, _v(record.searchPreferredArea)},
            {u"学区の希望"_s, _v(record.searchSchoolDistrict)},
            {u"駅や交通の希望"_s, _v(record.searchTransport)},
            {u"土地予算"_s, _v(record.searchLandBudget)},
            {u"希望する土地の広さ"_s,
             _v(formatLandAreaWithBothUnits(record.searchLandSize, record.searchLandSizeUnit))},
            {u"道路方位"_s, u"土地未定"_s},
            {u"日当たりの希望"_s, _v(record.searchSunlight)},
            {u"静かな環境／利便性などの希望"_s, _v(record.searchEnvironmentPreference)},
            {u"土地探しで不安なこと"_s, _v(record.searchAnxieties)},
        };
    }
    // Paths are printed exactly as they were picked.
    const QString attachments = record.landAttachments.isEmpty()
        ? QString::fromUtf16(kUnansweredText)
        : record.landAttachments.join(u'\n');
    return {
        {u"土地所在地"_s, _v(record.landLocation)},
        {u"土地面積"_s, _v(formatLandAreaWithBothUnits(record.landArea, record.landAreaUnit))},
        {u"敷地のどちら側に道路があるか"_s, _v(record.landRoadDirections.join(u"、"))},
        {u"敷地形状"_s, _v(record.landShape)},
        {u"接道状況"_s, _v(record.landRoadAccess)},
        {u"高低差の有無"_s, _v(record.landElevationDiff)},
        {u"既存建物の有無"_s, _v(record.landExistingBuilding)},
        {u"土地について気になること"_s, _v(record.landConcerns)},
        {u"土地・役所調査について"_s, _v(record.landSurveyRequest)},
        {u"その他・補足"_s, _v(record.landSurveyOtherNote)},
        {u"土地資料添付"_s, attachments},
    };
}

Rows hearingWishPairs(const HearingFormData &record)
{
    const QString exteriorImages = HearingValueFormatters::formatExteriorAttachmentSummary(
        record.exteriorImageAttachments, record.exteriorImageComments);
    return {
        {u"建物全体の希望"_s, _v(record.wishBuildingOverall)},
        {u"間取りの希望"_s, _v(record.wishLayout)},
        {u"LDKの希望"_s, _v(record.wishLdk)},
        {u"キッチンの希望"_s, _v(record.wishKitchen)},
        {u"浴室・洗面・トイレの希望"_s, _v(record.wishBathWashToilet)},
        {u"寝室・子ども室の希望"_s, _v(record.wishBedroomKids)},
        {u"書斎・ワークスペースの希望場所"_s, _v(record.studyLocation)},
        {u"収納の希望"_s, _v(record.wishStorage)},
        {u"ファミリークロークを設けたい場所"_s, _v(record.familyCloakNear)},
        {u"外観デザインの希望"_s, _v(record.wishExteriorDesign)},
        {u"外観参考画像とコメント"_s, _v(exteriorImages)},
        {u"駐車場・外構の希望"_s, _v(record.wishParkingExterior)},
        {u"予算に関する希望"_s, _v(record.wishBudget)},
        {u"その他自由記入"_s, _v(HearingValueFormatters::formatWishOther(record.wishOther))},
    };
}

Rows lifestylePdfPairs(const HearingFormData &record)
{
    Rows pieces;
    const Rows rows = record.lifestyleReflection.rows();
    for (const Row &row : rows) {
        const QStringList parts = TextUtil::splitByCodePoints(row.value, kPdfPieceCodePoints);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString label = i == 0 ? row.label : QString(row.label % u"（続き）");
            pieces.append({label, parts.at(i)});
        }
    }
    return pieces;
}

QString buildCustomerPdfBaseFileName(const LocalDateTime &time, QStringView customerName)
{
    QString name = TextUtil::trimmed(customerName);
    if (name.isEmpty())
        name = u"お名前未入力"_s;
    // Characters Windows refuses in file names, control characters (a pasted
    // line break) among them.
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    }
    const QString date =
        QString::number(time.year()).rightJustified(4, u'0') % twoDigits(time.month()) % twoDigits(time.day());
    // A name of any length still gives a name every file system and save
    // dialog takes: at most kMaxPdfBaseFileNameLength characters, cut between
    // two characters as the reader sees them.
    constexpr QStringView prefix = u"ソラミネ_";
    const qsizetype room = kMaxPdfBaseFileNameLength - prefix.size() - 1 - date.size();
    if (name.size() > room) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        graphemes.setPosition(room);
        if (!graphemes.isAtBoundary())
            graphemes.toPreviousBoundary();
        name.truncate(qMax<qsizetype>(graphemes.position(), 0));
    }
    return prefix % name % u'_' % date;
}

} // namespace ExportFormatters
