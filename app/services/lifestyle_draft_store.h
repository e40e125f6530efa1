#pragma once

#include "lifestyle_draft.h"
#include "models/interview_step.h"
#include "store_result.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class HearingFormData;

// Keeps one draft of the whole hearing record per machine, from the moment
// its lifestyle reflection was started, under
// "lifestyle_draft_v1:common:local".
//
// Every operation runs on the drafts' worker (StoreQueues::drafts, shared
// with the telephone-keyed drafts), one at a time and in the order of the
// calls: saves land in the order they were made, and a load or clear sees
// every save requested before it. The calling (UI) thread only builds the
// JSON text of a save, so saving on every keystroke never makes typing wait
// for the disk. A check of what is stored and the write that follows it (a
// save that keeps another interview's only copy, a clear by session) are one
// update of the preferences store, which no other copy of the program can
// split. Callbacks follow StoreResult's rules: later, on the calling thread,
// and only while `context` exists. Use from the UI thread only.
class LifestyleDraftStore final
{
public:
    LifestyleDraftStore() = delete;

    static constexpr QStringView kProfileId = u"common";
    static constexpr QStringView kLifestyleStage = InterviewSteps::lifestyle.id;
    static constexpr QStringView kClearFailedMessage = u"下書きを整理できませんでした";
    static constexpr QStringView kReadFailedMessage = u"下書きを読み込めませんでした";

    // "lifestyle_draft_v1:" followed by the profile's scope.
    static QString keyFor(const QString &profileId);

    // Whether a save may replace the draft of another interview.
    enum class Replace {
        // Whatever is stored: the lifestyle page, whose user chose to.
        Always,
        // Not when the stored draft is another interview's only copy (another
        // session id, and no telephone-keyed draft under its number), nor
        // when it cannot be read: the draft saves of the input pages.
        KeepOtherOnlyCopy,
    };

    // Stores the record as it is now, under `stage` ("lifestyle" or a step
    // identifier). Gives the record's lifestyle reflection a session id first
    // when it has none. `done` gets true when the store took the write, false
    // otherwise (also when `replace` kept another interview's draft); a save
    // never fails.
    static void save(HearingFormData &record, const QString &stage, QObject *context = nullptr,
                     std::function<void(bool)> done = {}, Replace replace = Replace::Always);

    // The stored draft; nullopt when there is none or it belongs to another
    // profile. Fails with FormatError or TypeError on a value it cannot read.
    static void load(QObject *context, StoreCallback<std::optional<LifestyleDraft>> done);

    // The draft a stored text holds, read as load() reads it (nullopt for
    // another profile's); throws FormatError or TypeError on a text it
    // cannot read. For checking a backup before it is restored.
    static std::optional<LifestyleDraft> fromStoredText(const QByteArray &text);

    // Removes the draft. With a session id, only when the stored draft belongs
    // to that interview. Fails with StateError(kClearFailedMessage) when the
    // store refuses the removal, and with FormatError when a session id was
    // given and the stored value cannot be read.
    static void clear(const std::optional<QString> &sessionId = std::nullopt, QObject *context = nullptr,
                      StoreCallback<void> done = {});

    // Blocks until every queued operation of every store has finished
    // (StoreQueues::waitUntilIdle): for tests and for the application's
    // shutdown, never for a page.
    static void waitForPendingWrites();
};
