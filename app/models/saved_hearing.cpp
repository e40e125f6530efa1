/*
 * Joins an id and a creation time to the two JSON sections of a record, and converts between the
 * live record, this form and the stored document. The sections stay as JSON here; toFormData turns
 * them back into fields, and that is where a mistyped member can raise TypeError.
 */
#include "saved_hearing.h"

#include "project_site.h"
#include "utils/clock.h"
#include "utils/errors.h"
#include "utils/text_util.h"

#include <utility>

using namespace Qt::StringLiterals;

SavedHearing::SavedHearing(QString id, LocalDateTime createdAt, Json basicInfo, Json planOverview)
    : m_id(std::move(id))
    , m_createdAt(createdAt)
    , m_basicInfo(std::move(basicInfo))
    , m_planOverview(std::move(planOverview))
{
}

// Takes a snapshot: later edits to the record do not reach the saved sections. Passing createdAt
// keeps an earlier creation time; without it the current local time is used.
SavedHearing SavedHearing::createNew(const HearingFormData &record, const QString &id,
                                     std::optional<LocalDateTime> createdAt)
{
    return SavedHearing(id, createdAt ? *createdAt : Clock::current().nowLocal(),
                        record.toBasicInfoJson(), record.toPlanOverviewJson());
}

SavedHearing SavedHearing::fromJson(const Json &json)
{
    // Copies first, so the caller's document survives the moves. The temporary also selects the
    // rvalue overload; passing json itself would call this function again without end.
    return fromJson(Json(json));
}

SavedHearing SavedHearing::fromJson(Json &&json)
{
    if (!json.is_object())
        throw FormatError(u"A saved hearing must be a JSON object"_s);

    // This pointer into json is read again after both sections have been taken, so the id member
    // must stay in place until the return.
    const Json *id = JsonUtil::member(json, "id");
    if (!id || !id->is_string())
        throw FormatError(u"\"id\" must be a string"_s);

    const Json *createdAtText = JsonUtil::member(json, "createdAt");
    if (!createdAtText || !createdAtText->is_string())
        throw FormatError(u"\"createdAt\" must be a string"_s);
    const auto createdAt =
        LocalDateTime::parseIso(JsonUtil::toQString(createdAtText->get_ref<const std::string &>()));
    if (!createdAt)
        throw FormatError(u"\"createdAt\" is not a date-time"_s);

    // The document is ours: the sections are moved out, not copied.
    Json basicInfo = JsonUtil::takeObjectMember(json, "basicInfo");
    Json planOverview = JsonUtil::takeObjectMember(json, "planOverview");
    return SavedHearing(JsonUtil::toQString(id->get_ref<const std::string &>()), *createdAt,
                        std::move(basicInfo), std::move(planOverview));
}

Json SavedHearing::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonUtil::toStd(m_id);
    json["createdAt"] = JsonUtil::toStd(m_createdAt.toIsoString());
    // The name and site are repeated from basicInfo at the top level. fromJson does not read them
    // back; the section is the source.
    json["customerName"] = JsonUtil::toStd(customerName());
    json["projectSite"] = JsonUtil::toStd(projectSite());
    json["basicInfo"] = m_basicInfo;
    json["planOverview"] = m_planOverview;
    return json;
}

HearingFormData SavedHearing::toFormData() const
{
    HearingFormData record;
    // Applied to a fresh local record, so an exception leaves no half-filled one behind.
    record.applyFromSavedJson(m_basicInfo, m_planOverview);
    return record;
}

QString SavedHearing::customerName() const
{
    return JsonUtil::textMember(m_basicInfo, "customerName");
}

QString SavedHearing::projectSite() const
{
    return JsonUtil::textMember(m_basicInfo, "projectSite");
}

QString SavedHearing::currentAddress() const
{
    return JsonUtil::textMember(m_basicInfo, "currentAddress");
}

bool SavedHearing::projectSiteSameAsCurrent() const
{
    return JsonUtil::boolMember(m_basicInfo, "projectSiteSameAsCurrent");
}

bool SavedHearing::projectSiteMissing() const
{
    return JsonUtil::boolMember(m_basicInfo, "projectSiteMissing");
}

QString SavedHearing::displayCustomerName() const
{
    // Trimming affects only the display; customerName itself is not trimmed here.
    const QString name = TextUtil::trimmed(customerName());
    return name.isEmpty() ? u"お名前未入力"_s : name;
}

QString SavedHearing::displayProjectSite() const
{
    // Unlike the summary, a blank site gets its own wording here and an entered one is trimmed.
    return ProjectSite::label({projectSiteMissing(), projectSiteSameAsCurrent(), currentAddress(), projectSite()},
                              {.missing = u"なし"_s, .unset = u"計画地未入力"_s});
}
