#include "hearing_summary_rows.h"

#include "models/hearing_form_data.h"
#include "project_site.h"
#include "utils/hearing_value_formatters.h"
#include "utils/text_util.h"

#include <QDate>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;
using namespace HearingValueFormatters;

namespace {

struct Era
{
    QStringView name;
    QDate firstDay;
    int offset; // era year = year - offset
};

const std::array<Era, 5> &eras()
{
    // Newest first: the first era that has begun by a date applies.
    static const std::array<Era, 5> list{{
        {u"令和", QDate(2019, 5, 1), 2018},
        {u"平成", QDate(1989, 1, 8), 1988},
        {u"昭和", QDate(1926, 12, 25), 1925},
        {u"大正", QDate(1912, 7, 30), 1911},
        {u"明治", QDate(1868, 1, 25), 1867},
    }};
    return list;
}

// A four-digit year, two-digit month and day, and an optional time part.
std::optional<QDate> parseIsoDate(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(u"(\\d{4})-(\\d{2})-(\\d{2})(?:[T ].*)?"_s),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString joined(const QStringList &values, QStringView separator)
{
    return values.join(separator);
}

} // namespace

namespace HearingSummaryRows {

QString _displayProjectSite(const HearingFormData &record)
{
    return ProjectSite::label({record.projectSiteMissing, record.projectSiteSameAsCurrent, record.currentAddress,
                               record.projectSite},
                              {.missing = u"なし"_s, .unset = std::nullopt});
}

QString _formatPhone(QStringView phone)
{
    QString digits;
    for (const QChar ch : phone) {
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    }
    if (digits.size() == 11)
        return digits.left(3) + u'-' + digits.mid(3, 4) + u'-' + digits.mid(7);
    if (digits.size() == 10)
        return digits.left(2) + u'-' + digits.mid(2, 4) + u'-' + digits.mid(6);
    return phone.toString();
}

QString _formatEntryDateWareki(QStringView entryDate)
{
    const QString trimmed = TextUtil::trimmed(entryDate.toString());
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(u"令和") || trimmed.startsWith(u"平成") || trimmed.startsWith(u"昭和"))
        return trimmed;
    QString iso = trimmed;
    iso.replace(u'/', u'-');
    const std::optional<QDate> date = parseIsoDate(iso);
    if (!date)
        return trimmed;
    for (const Era &era : eras()) {
        if (era.firstDay <= *date) {
            const int year = date->year() - era.offset;
            return era.name.toString() + (year == 1 ? u"元"_s : QString::number(year)) + u"年"_s
                + QString::number(date->month()) + u"月"_s + QString::number(date->day()) + u"日"_s;
        }
    }
    return trimmed;
}

QList<Block> build(const HearingFormData &r)
{
    QList<Block> blocks;
    blocks.append({u"基本情報"_s,
                   {
                       {u"記入年月日"_s, _formatEntryDateWareki(r.entryDate)},
                       {u"お客様名"_s, r.customerName},
                       {u"フリガナ"_s, r.customerFurigana},
                       {u"電話番号"_s, _formatPhone(r.phone)},
                       {u"メールアドレス"_s, r.email},
                       {u"郵便番号"_s, r.postalCode},
                       {u"現住所"_s, r.currentAddress},
                       {u"計画地"_s, _displayProjectSite(r)},
                       {u"配偶者 有無"_s, r.spouseStatus},
                       {u"子ども（男）人数"_s, r.childBoyCount + u"人"_s},
                       {u"子ども（女）人数"_s, r.childGirlCount + u"人"_s},
                       {u"家族構成"_s, r.familyStructure},
                       {u"その他の家族構成"_s, r.otherFamilyNotes},
                   }});
    blocks.append({u"計画概要"_s,
                   {
                       {u"計画種別"_s, r.planType},
                       {u"希望階数"_s, r.desiredFloors},
                       {u"階数・空間についての補足"_s, r.desiredFloorsNote},
                       {u"希望延床面積"_s, r.desiredArea},
                       {u"希望予算"_s, r.desiredBudget},
                       {u"入居希望時期"_s, formatMoveInAnswer(r.desiredMoveIn, r.moveInTimingDetail,
                                                              r.wishScheduleConditions, r.wishSchedule)},
                       {u"その他メモ（任意）"_s, r.otherMemo},
                   }});
    if (r.projectSiteMissing) {
        blocks.append({u"土地情報"_s,
                       {
                           {u"計画地状況"_s, u"計画地なし（未定）"_s},
                           {u"希望エリア"_s, r.searchPreferredArea},
                           {u"学区の希望"_s, r.searchSchoolDistrict},
                           {u"駅や交通の希望"_s, r.searchTransport},
                           {u"土地予算"_s, r.searchLandBudget},
                           {u"希望する土地の広さ"_s, formatLandAreaWithBothUnits(r.searchLandSize, r.searchLandSizeUnit)},
                           {u"道路方位"_s, u"土地未定"_s},
                           {u"日当たりの希望"_s, r.searchSunlight},
                           {u"環境・利便性の希望"_s, r.searchEnvironmentPreference},
                           {u"土地探しで不安なこと"_s, r.searchAnxieties},
                       }});
    } else {
        blocks.append({u"土地情報"_s,
                       {
                           {u"計画地状況"_s, u"計画地あり"_s},
                           {u"土地所在地"_s, r.landLocation},
                           {u"土地面積"_s, formatLandAreaWithBothUnits(r.landArea, r.landAreaUnit)},
                           {u"敷地のどちら側に道路があるか"_s, joined(r.landRoadDirections, u"、")},
                           {u"敷地形状"_s, r.landShape},
                           {u"接道状況"_s, r.landRoadAccess},
                           {u"高低差の有無"_s, r.landElevationDiff},
                           {u"既存建物の有無"_s, r.landExistingBuilding},
                           {u"土地について気になること"_s, r.landConcerns},
                           {u"土地・役所調査について"_s, r.landSurveyRequest},
                           {u"その他・補足"_s, r.landSurveyOtherNote},
                           {u"添付資料"_s, joined(r.landAttachments, u"\n")},
                       }});
    }
    blocks.append({u"ポラニカ"_s,
                   {
                       {u"建物全体の希望"_s, r.wishBuildingOverall},
                       {u"間取りの希望"_s, r.wishLayout},
                       {u"LDKの希望"_s, r.wishLdk},
                       {u"キッチンの希望"_s, r.wishKitchen},
                       {u"浴室・洗面・トイレの希望"_s, r.wishBathWashToilet},
                       {u"寝室・子ども室の希望"_s, r.wishBedroomKids},
                       {u"書斎・ワークスペースの希望場所"_s, r.studyLocation},
                       {u"収納の希望"_s, r.wishStorage},
                       {u"ファミリークロークを設けたい場所"_s, r.familyCloakNear},
                       {u"外観デザインの希望"_s, r.wishExteriorDesign},
                       {u"外観参考画像とコメント"_s,
                        formatExteriorAttachmentSummary(r.exteriorImageAttachments, r.exteriorImageComments)},
                       {u"駐車場・外構の希望"_s, r.wishParkingExterior},
                       {u"予算に関する希望"_s, r.wishBudget},
                       {u"その他自由記入"_s, formatWishOther(r.wishOther)},
                   }});
    return blocks;
}

} // namespace HearingSummaryRows
