#include "lifestyle_draft_write.h"

#include "draft_hearing_storage.h"
#include "models/hearing_form_data.h"
#include "preferences_store.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/uuid_generator.h"

namespace {

Json parseObject(const QByteArray &text)
{
    const QString message = LifestyleDraftStore::kReadFailedMessage.toString();
    Json json = JsonUtil::parse(std::string_view(text.constData(), size_t(text.size())), message);
    if (!json.is_object())
        throw FormatError(message);
    return json;
}

// True when the stored draft may be replaced by a save of the interview of
// `sessionId`: nothing stored, the same interview, or another interview that
// is also kept as a telephone-keyed draft. A value that cannot be read is kept.
bool mayReplace(const std::optional<QByteArray> &stored, const QString &sessionId,
                const PreferencesStore::ReadInUpdate &read)
{
    try {
        if (LifestyleDraftWrite::storedDraftBelongsTo(stored, sessionId))
            return true;
        const Json json = parseObject(*stored);
        const Json *basicInfo = JsonUtil::member(json, "basicInfo");
        const QString phone = basicInfo && basicInfo->is_object() ? JsonUtil::textMember(*basicInfo, "phone") : QString();
        const QString key = DraftHearingStorage::normalizePhone(phone);
        if (key.isEmpty())
            return false;
        // Read in the same transaction: a telephone draft removed by another
        // copy of the program meanwhile cannot be taken for a second copy.
        const std::optional<QByteArray> drafts = read(DraftHearingStorage::kStorageKey.toString());
        if (!drafts)
            return false;
        return parseObject(*drafts).contains(JsonUtil::toStd(key));
    } catch (...) {
        return false;
    }
}

} // namespace

LifestyleDraftWrite::LifestyleDraftWrite(std::string text, QString sessionId, LifestyleDraftStore::Replace replace)
    : m_text(std::move(text))
    , m_sessionId(std::move(sessionId))
    , m_replace(replace)
{
}

LifestyleDraftWrite LifestyleDraftWrite::prepare(HearingFormData &record, const QString &stage,
                                                 LifestyleDraftStore::Replace replace)
{
    if (record.lifestyleReflection.sessionId.isEmpty())
        record.lifestyleReflection.sessionId = UuidGenerator::v4();

    // The text is fixed now: later edits of the record do not reach this write.
    Json json = Json::object();
    json["profileId"] = JsonUtil::toStd(LifestyleDraftStore::kProfileId.toString());
    json["stage"] = JsonUtil::toStd(stage);
    json["savedAt"] = Clock::current().nowMSecsSinceEpoch();
    json["editingSavedId"] = JsonUtil::toStd(record.editingSavedId);
    json["editingSavedCreatedAtIso"] = JsonUtil::toStd(record.editingSavedCreatedAtIso);
    json["basicInfo"] = record.toBasicInfoJson();
    json["planOverview"] = record.toPlanOverviewJson();
    return LifestyleDraftWrite(JsonUtil::dump(json), record.lifestyleReflection.sessionId, replace);
}

bool LifestyleDraftWrite::run(PreferencesStore &store) const
{
    const QString key = LifestyleDraftStore::keyFor(LifestyleDraftStore::kProfileId.toString());
    const QByteArrayView text(m_text.data(), qsizetype(m_text.size()));
    try {
        if (m_replace == LifestyleDraftStore::Replace::Always)
            return store.write(key, text);
        // The check and the write are one update, so another copy of the
        // program cannot store its draft in between and lose it.
        bool replaced = false;
        const bool done = store.update(key, [&](const std::optional<QByteArray> &stored,
                                                const PreferencesStore::ReadInUpdate &read) {
            if (!mayReplace(stored, m_sessionId, read))
                return PreferencesChange::keep();
            replaced = true;
            return PreferencesChange::write(text.toByteArray());
        });
        return done && replaced;
    } catch (...) {
        return false;
    }
}

bool LifestyleDraftWrite::storedDraftBelongsTo(const std::optional<QByteArray> &stored, const QString &sessionId)
{
    if (!stored)
        return true; // nothing stored: removing or replacing is harmless
    const Json json = parseObject(*stored);
    const QString message = LifestyleDraftStore::kReadFailedMessage.toString();
    const Json *planOverview = JsonUtil::member(json, "planOverview");
    if (planOverview && !planOverview->is_object())
        throw FormatError(message);
    const Json *reflection = planOverview ? JsonUtil::member(*planOverview, "lifestyleReflection") : nullptr;
    if (reflection && !reflection->is_object())
        throw FormatError(message);
    const Json *storedId = reflection ? JsonUtil::member(*reflection, "sessionId") : nullptr;
    return storedId && storedId->is_string()
        && JsonUtil::toQString(storedId->get_ref<const std::string &>()) == sessionId;
}
