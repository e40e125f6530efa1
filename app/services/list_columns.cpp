/*
 * Turns a saved or draft hearing into the flat set of texts and counts that a list row needs. Both
 * of() overloads read the record's JSON sections through the tolerant helpers at the top, then
 * build the search text from the columns already filled in. Nothing is kept between calls, so a
 * changed record needs its columns worked out again.
 */
#include "list_columns.h"

#include "models/hearing_form_data.h"
#include "models/project_site.h"
#include "utils/json.h"
#include "utils/search_text.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

namespace ListColumns {

namespace {

QString textOf(const Json &section, std::string_view key)
{
    const Json *value = JsonUtil::member(section, key);
    // A missing key, null, an object or an array gives an empty text; other scalars, a number for
    // instance, go through scalarText().
    if (!value || value->is_null() || value->is_object() || value->is_array())
        return {};
    return JsonUtil::scalarText(*value);
}

bool isTrue(const Json &section, std::string_view key)
{
    const Json *value = JsonUtil::member(section, key);
    // Just a JSON boolean counts: the string "true" or the number 1 reads as false.
    return value && value->is_boolean() && value->get<bool>();
}

QString searchTextOf(const RecordColumns &columns)
{
    QString text = SearchText::fold(QString(columns.name + u'\n' + columns.telephone + u'\n' + columns.site));
    // The reading gets a line of its own only when there is one, so no empty line ends the search
    // text.
    if (!columns.furigana.isEmpty())
        text += u'\n' + SearchText::fold(columns.furigana);
    return text;
}

QString furiganaOf(const Json &basicInfo)
{
    const Json *reading = JsonUtil::member(basicInfo, "customerFurigana");
    // Stricter than textOf(): a number stored here gives no reading at all.
    return reading && reading->is_string() ? JsonUtil::scalarText(*reading) : QString();
}

} // namespace

QString _buildDraftSiteLabel(const Json &basicInfo)
{
    return ProjectSite::label({isTrue(basicInfo, "projectSiteMissing"), isTrue(basicInfo, "projectSiteSameAsCurrent"),
                               textOf(basicInfo, "currentAddress"), textOf(basicInfo, "projectSite")},
                              {.missing = u"計画地なし"_s, .unset = u"計画地未入力"_s});
}

QStringList _extractAttachments(const Json &planOverview)
{
    return HearingFormData::attachmentPaths(JsonUtil::member(planOverview, "landAttachments"));
}

RecordColumns of(const SavedHearing &saved)
{
    RecordColumns columns;
    columns.name = saved.displayCustomerName();
    columns.furigana = furiganaOf(saved.basicInfo());
    columns.telephone = textOf(saved.basicInfo(), "phone");
    columns.phoneDigits = SearchText::digits(columns.telephone);
    columns.site = saved.displayProjectSite();
    columns.updatedAt = saved.createdAt().toIsoString();
    columns.attachments = int(_extractAttachments(saved.planOverview()).size());
    // Must come last, since it reads the name, reading, telephone and site set above.
    columns.searchText = searchTextOf(columns);
    return columns;
}

RecordColumns of(const DraftHearing &draft)
{
    RecordColumns columns;
    const QString name = TextUtil::trimmed(textOf(draft.basicInfo(), "customerName"));
    // The placeholder also enters the search text, so nameless drafts can be found by it.
    columns.name = name.isEmpty() ? u"お名前未入力"_s : name;
    columns.furigana = furiganaOf(draft.basicInfo());
    columns.telephone = draft.phoneKey();
    columns.phoneDigits = SearchText::digits(columns.telephone);
    columns.site = _buildDraftSiteLabel(draft.basicInfo());
    columns.updatedAt = draft.updatedAt().toIsoString();
    columns.step = draft.step();
    columns.attachments = int(_extractAttachments(draft.planOverview()).size());
    columns.searchText = searchTextOf(columns);
    return columns;
}

} // namespace ListColumns
