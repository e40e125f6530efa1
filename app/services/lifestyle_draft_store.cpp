/*
 * Saves, loads and clears the machine's single lifestyle draft by queueing jobs that share one
 * storage key. A save fixes its JSON text on the calling thread and the worker only writes it; a
 * load does its parsing on the worker, through fromStoredText. Load and clear report errors
 * through StoreJob, whereas a save reduces every failure to false.
 */
#include "lifestyle_draft_store.h"

#include "lifestyle_draft_scope.h"
#include "lifestyle_draft_write.h"
#include "models/hearing_form_data.h"
#include "preferences_store.h"
#include "preferences_store_error.h"
#include "serial_job_queue.h"
#include "store_job.h"
#include "store_queues.h"
#include "utils/json.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The largest instant a millisecond time stamp may name: 100,000,000 days
// either side of the epoch.
constexpr qint64 kMaxMillis = 8'640'000'000'000'000;

// Built on first use and then reused. Initialisation of a local static is thread-safe, so the
// first call may come from the worker.
const QString &storageKey()
{
    static const QString key = LifestyleDraftStore::keyFor(LifestyleDraftStore::kProfileId.toString());
    return key;
}

QString readFailedMessage()
{
    return LifestyleDraftStore::kReadFailedMessage.toString();
}

// Valid JSON of another shape, such as [] or 3, is refused like broken text, so callers can look
// up members without checking again.
Json parseObject(const QByteArray &text)
{
    Json json = JsonUtil::parse(std::string_view(text.constData(), size_t(text.size())), readFailedMessage());
    if (!json.is_object())
        throw FormatError(readFailedMessage());
    return json;
}

// The unsigned test must come first, because is_number_integer() is also true for unsigned values:
// 18446744073709551615 read as qint64 would become -1 and pass the range check. Fractions, texts
// and a missing member are refused.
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
    return LifestyleDraftStore::fromStoredText(*text);
}

} // namespace

std::optional<LifestyleDraft> LifestyleDraftStore::fromStoredText(const QByteArray &text)
{
    const Json json = parseObject(text);

    // Checked before the other members, so a draft of another profile gives nullopt even when the
    // rest of it is malformed. A missing or non-text profileId counts as another profile.
    const Json *profileId = JsonUtil::member(json, "profileId");
    if (!profileId || !profileId->is_string()
        || JsonUtil::toQString(profileId->get_ref<const std::string &>()) != LifestyleDraftStore::kProfileId)
        return std::nullopt;
    // The time stamp only has to be valid; it is not carried into the returned draft.
    if (!isMillisTimeStamp(JsonUtil::member(json, "savedAt")))
        throw FormatError(readFailedMessage());
    const Json *basicInfo = JsonUtil::member(json, "basicInfo");
    const Json *planOverview = JsonUtil::member(json, "planOverview");
    if (!basicInfo || !basicInfo->is_object() || !planOverview || !planOverview->is_object())
        throw FormatError(readFailedMessage());

    // Both sections are known to be objects by now, so no record is begun from half a draft. A
    // text without a stage resumes at kLifestyleStage.
    HearingFormData record;
    record.applyFromSavedJson(*basicInfo, *planOverview);
    record.editingSavedId = JsonUtil::textMember(json, "editingSavedId");
    record.editingSavedCreatedAtIso = JsonUtil::textMember(json, "editingSavedCreatedAtIso");
    return LifestyleDraft(std::move(record),
                          JsonUtil::textMember(json, "stage", LifestyleDraftStore::kLifestyleStage.toString()));
}

QString LifestyleDraftStore::keyFor(const QString &profileId)
{
    return u"lifestyle_draft_v1:"_s + lifestyleDraftScope(profileId);
}

void LifestyleDraftStore::save(HearingFormData &record, const QString &stage, QObject *context,
                               std::function<void(bool)> done, Replace replace)
{
    // The reply is guarded by the context, so a callback needs one; a save without a callback may
    // omit it.
    Q_ASSERT(context || !done);
    SerialJobQueue &jobs = StoreQueues::drafts();
    // prepare() runs here, while the capture is built, not in the job: the record has its session
    // id when save() returns, and two quick saves each carry their own text. The lambda is mutable
    // so that the callback can be moved out of it.
    jobs.enqueue([&jobs, store = &PreferencesStore::instance(), write = LifestyleDraftWrite::prepare(record, stage, replace),
                  guard = QPointer<QObject>(context), done = std::move(done)]() mutable {
        // run() catches everything and returns false, so the reply below is reached after a failed
        // write too.
        const bool written = write.run(*store);
        // The callback moves into the reply: it is destroyed on the calling
        // thread, never on the writer.
        if (done)
            jobs.reply(guard, [done = std::move(done), written] { done(written); });
    });
}

void LifestyleDraftStore::load(QObject *context, StoreCallback<std::optional<LifestyleDraft>> done)
{
    StoreJob::start<std::optional<LifestyleDraft>>(StoreQueues::drafts(), context, std::move(done),
                                                   [store = &PreferencesStore::instance()] { return readDraft(*store); });
}

void LifestyleDraftStore::clear(const std::optional<QString> &sessionId, QObject *context,
                                StoreCallback<void> done)
{
    StoreJob::start<void>(StoreQueues::drafts(), context, std::move(done),
                          [store = &PreferencesStore::instance(), sessionId] {
                              // The session check and the removal are one update.
                              bool applied = false;
                              // Only the store's own errors are caught. A FormatError from the
                              // session check leaves the job and reaches the callback as itself.
                              try {
                                  applied = store->update(
                                      storageKey(), [&sessionId](const std::optional<QByteArray> &stored,
                                                                 const PreferencesStore::ReadInUpdate &) {
                                          // Without a session id the stored text is never parsed,
                                          // so even an unreadable draft can be removed. With one,
                                          // an absent draft counts as belonging and falls through
                                          // to the next line, which keeps things as they are.
                                          if (sessionId
                                              && !LifestyleDraftWrite::storedDraftBelongsTo(stored, *sessionId))
                                              return PreferencesChange::keep(); // another interview's draft
                                          return stored ? PreferencesChange::remove() : PreferencesChange::keep();
                                      });
                              } catch (const PreferencesStoreError &) {
                                  // A store that cannot be opened did not take the removal.
                                  applied = false;
                              }
                              // A refused update and a store that cannot be opened end in the same
                              // error.
                              if (!applied)
                                  throw StateError(kClearFailedMessage.toString());
                          });
}

// Callbacks run from the calling thread's event loop, so those of the finished jobs may still be
// due when this returns.
void LifestyleDraftStore::waitForPendingWrites()
{
    StoreQueues::waitUntilIdle();
}
