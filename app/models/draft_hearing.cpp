/*
 * Converts an unfinished interview between its JSON document and an object that holds both form
 * sections as raw JSON. Loading checks the outer shape only; toFormData later hands the sections
 * to the record, so a wrong member inside a section shows up there and not in fromJson. toJson
 * writes the sections back as they were held.
 */
#include "draft_hearing.h"

#include "interview_step.h"
#include "utils/clock.h"
#include "utils/errors.h"

#include <utility>

using namespace Qt::StringLiterals;

DraftHearing::DraftHearing(QString phoneKey, QString step, Json basicInfo, Json planOverview,
                           LocalDateTime updatedAt)
    : m_phoneKey(std::move(phoneKey))
    , m_step(std::move(step))
    , m_basicInfo(std::move(basicInfo))
    , m_planOverview(std::move(planOverview))
    , m_updatedAt(updatedAt)
{
}

DraftHearing DraftHearing::fromJson(const Json &json)
{
    // The copy gives the moving overload a document it may empty, so the caller's stays whole.
    return fromJson(Json(json));
}

DraftHearing DraftHearing::fromJson(Json &&json)
{
    if (!json.is_object())
        throw TypeError(u"A draft must be a JSON object"_s);

    QString phoneKey = JsonUtil::textMember(json, "phoneKey");
    // A draft without a step resumes at the basic information step.
    QString step = JsonUtil::textMember(json, "step", InterviewSteps::basicInfo.idText());

    // The document is ours: the sections are moved out, not copied.
    Json basicInfo = JsonUtil::takeObjectMember(json, "basicInfo");
    Json planOverview = JsonUtil::takeObjectMember(json, "planOverview");

    // A draft with a lost or garbled time stamp is still worth resuming.
    const QString updatedAtText = JsonUtil::textMember(json, "updatedAt");
    const auto updatedAt = LocalDateTime::parseIso(updatedAtText);
    return DraftHearing(std::move(phoneKey), std::move(step), std::move(basicInfo),
                        std::move(planOverview),
                        updatedAt ? *updatedAt : Clock::current().nowLocal());
}

Json DraftHearing::toJson() const
{
    // These keys must match the ones fromJson reads.
    Json json = Json::object();
    json["phoneKey"] = JsonUtil::toStd(m_phoneKey);
    json["step"] = JsonUtil::toStd(m_step);
    json["basicInfo"] = m_basicInfo;
    json["planOverview"] = m_planOverview;
    json["updatedAt"] = JsonUtil::toStd(m_updatedAt.toIsoString());
    return json;
}

HearingFormData DraftHearing::toFormData() const
{
    HearingFormData record;
    record.applyFromSavedJson(m_basicInfo, m_planOverview);
    return record;
}
