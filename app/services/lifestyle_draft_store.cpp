#include "lifestyle_draft_store.h"

#include "draft_hearing_storage.h"
#include "lifestyle_draft_scope.h"
#include "models/hearing_form_data.h"
#include "preferences_store.h"
#include "serial_job_queue.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/uuid_generator.h"

#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The largest instant a millisecond time stamp may name: 100,000,000 days
// either side of the epoch.
constexpr qint64 kMaxMillis = 8'640'000'000'000'000;

SerialJobQueue &queue()
{
    // The default store is created first so that it is destroyed after the
    // writer thread that uses it.
    PreferencesStore::instance();
    static SerialJobQueue s_queue;
    // Writes queued just before the application object goes away still land.
    [[maybe_unused]] static const bool s_drainsOnExit = [] {
        qAddPostRoutine(&LifestyleDraftStore::waitForPendingWrites);
        return true;
    }();
    return s_queue;
}

const QString &storageKey()
{
    static const QString key = LifestyleDraftStore::keyFor(LifestyleDraftStore::kProfileId.toString());
    return key;
}

QString readFailedMessage()
{
    return LifestyleDraftStore::kReadFailedMessage.toString();
}

Json parseObject(const QByteArray &text)
{
    Json json = JsonUtil::parse(std::string_view(text.constData(), size_t(text.size())), readFailedMessage());
    if (!json.is_object())
        throw FormatError(readFailedMessage());
    return json;
}

bool isMillisTimeStamp(const Json *value)
{
    if (!value)
        return false;
    if (value->is_number_unsigned())
        return value->get<quint64>() <= quint64(kMaxMillis);
    if (value->is_number_integer()) {
        const qint64 millis = value->get<qint64>();
        return millis >= -kMaxMillis && millis <= kMaxMillis;
    }
    return false;
}

std::optional<LifestyleDraft> readDraft(PreferencesStore &store)
{
    const std::optional<QByteArray> text = store.read(storageKey());
    if (!text)
        return std::nullopt;
    const Json json = parseObject(*text);

    const Json *profileId = JsonUtil::member(json, "profileId");
    if (!profileId || !profileId->is_string()
        || JsonUtil::toQString(profileId->get_ref<const std::string &>()) != LifestyleDraftStore::kProfileId)
        return std::nullopt;
    if (!isMillisTimeStamp(JsonUtil::member(json, "savedAt")))
        throw FormatError(readFailedMessage());
    const Json *basicInfo = JsonUtil::member(json, "basicInfo");
    const Json *planOverview = JsonUtil::member(json, "planOverview");
    if (!basicInfo || !basicInfo->is_object() || !planOverview || !planOverview->is_object())
        throw FormatError(readFailedMessage());

    HearingFormData record;
    record.applyFromSavedJson(*basicInfo, *planOverview);
    record.editingSavedId = JsonUtil::textMember(json, "editingSavedId");
    record.editingSavedCreatedAtIso = JsonUtil::textMember(json, "editingSavedCreatedAtIso");
    return LifestyleDraft(std::move(record),
                          JsonUtil::textMember(json, "stage", LifestyleDraftStore::kLifestyleStage.toString()));
}

// True when the stored draft was saved by the interview of `sessionId`.
bool storedDraftBelongsTo(PreferencesStore &store, const QString &sessionId)
{
    const std::optional<QByteArray> text = store.read(storageKey());
    if (!text)
        return true; // nothing stored: removing is harmless
    const Json json = parseObject(*text);
    const Json *planOverview = JsonUtil::member(json, "planOverview");
    if (planOverview && !planOverview->is_object())
        throw FormatError(readFailedMessage());
    const Json *reflection = planOverview ? JsonUtil::member(*planOverview, "lifestyleReflection") : nullptr;
    if (reflection && !reflection->is_object())
        throw FormatError(readFailedMessage());
    const Json *storedId = reflection ? JsonUtil::member(*reflection, "sessionId") : nullptr;
    return storedId && storedId->is_string()
        && JsonUtil::toQString(storedId->get_ref<const std::string &>()) == sessionId;
}

// True when the stored draft may be replaced by a save of the interview of
// `sessionId`: nothing stored, the same interview, or another interview that
// is also kept as a telephone-keyed draft. A value that cannot be read is kept.
bool mayReplaceStoredDraft(PreferencesStore &store, const QString &sessionId)
{
    try {
        if (storedDraftBelongsTo(store, sessionId))
            return true;
        const Json stored = parseObject(*store.read(storageKey()));
        const Json *basicInfo = JsonUtil::member(stored, "basicInfo");
        const QString phone = basicInfo && basicInfo->is_object() ? JsonUtil::textMember(*basicInfo, "phone") : QString();
        const QString key = DraftHearingStorage::normalizePhone(phone);
        if (key.isEmpty())
            return false;
        const std::optional<QByteArray> drafts = store.read(DraftHearingStorage::kStorageKey.toString());
        if (!drafts)
            return false;
        const Json map = parseObject(*drafts);
        return map.contains(JsonUtil::toStd(key));
    } catch (...) {
        return false;
    }
}

} // namespace

QString LifestyleDraftStore::keyFor(const QString &profileId)
{
    return u"lifestyle_draft_v1:"_s + lifestyleDraftScope(profileId);
}

void LifestyleDraftStore::save(HearingFormData &record, const QString &stage, QObject *context,
                               std::function<void(bool)> done, Replace replace)
{
    Q_ASSERT(context || !done);
    if (record.lifestyleReflection.sessionId.isEmpty())
        record.lifestyleReflection.sessionId = UuidGenerator::v4();

    // The text is fixed now: later edits of the record do not reach this write.
    Json json = Json::object();
    json["profileId"] = JsonUtil::toStd(kProfileId.toString());
    json["stage"] = JsonUtil::toStd(stage);
    json["savedAt"] = Clock::current().nowMSecsSinceEpoch();
    json["editingSavedId"] = JsonUtil::toStd(record.editingSavedId);
    json["editingSavedCreatedAtIso"] = JsonUtil::toStd(record.editingSavedCreatedAtIso);
    json["basicInfo"] = record.toBasicInfoJson();
    json["planOverview"] = record.toPlanOverviewJson();

    SerialJobQueue &jobs = queue();
    jobs.enqueue([&jobs, store = &PreferencesStore::instance(), text = JsonUtil::dump(json),
                  sessionId = record.lifestyleReflection.sessionId, replace, guard = QPointer<QObject>(context),
                  done = std::move(done)]() mutable {
        bool written = false;
        try {
            if (replace == Replace::Always || mayReplaceStoredDraft(*store, sessionId))
                written = store->write(storageKey(), QByteArrayView(text.data(), qsizetype(text.size())));
        } catch (...) {
            written = false;
        }
        // The callback moves into the reply: it is destroyed on the calling
        // thread, never on the writer.
        if (done)
            jobs.reply(guard, [done = std::move(done), written] { done(written); });
    });
}

void LifestyleDraftStore::load(QObject *context, StoreCallback<std::optional<LifestyleDraft>> done)
{
    Q_ASSERT(context || !done);
    SerialJobQueue &jobs = queue();
    jobs.enqueue([&jobs, store = &PreferencesStore::instance(), guard = QPointer<QObject>(context),
                  done = std::move(done)]() mutable {
        using Result = StoreResult<std::optional<LifestyleDraft>>;
        std::optional<Result> result;
        try {
            result.emplace(readDraft(*store));
        } catch (...) {
            result.emplace(Result::failure(std::current_exception()));
        }
        if (done)
            jobs.reply(guard, [done = std::move(done), result = std::move(*result)] { done(result); });
    });
}

void LifestyleDraftStore::clear(const std::optional<QString> &sessionId, QObject *context,
                                StoreCallback<void> done)
{
    Q_ASSERT(context || !done);
    SerialJobQueue &jobs = queue();
    jobs.enqueue([&jobs, store = &PreferencesStore::instance(), sessionId, guard = QPointer<QObject>(context),
                  done = std::move(done)]() mutable {
        StoreResult<void> result = StoreResult<void>::success();
        try {
            if (!sessionId || storedDraftBelongsTo(*store, *sessionId)) {
                if (!store->remove(storageKey()))
                    throw StateError(kClearFailedMessage.toString());
            }
        } catch (...) {
            result = StoreResult<void>::failure(std::current_exception());
        }
        if (done)
            jobs.reply(guard, [done = std::move(done), result] { done(result); });
    });
}

void LifestyleDraftStore::waitForPendingWrites()
{
    queue().waitUntilIdle();
}
