#include "draft_save_action.h"

#include "draft_hearing_storage.h"
#include "models/interview_changes.h"

void DraftSaveAction::save(QObject *context, HearingFormData &record, const QString &step,
                           std::function<void(Outcome)> done)
{
    DraftHearingStorage::instance().saveDraft(
        record, step, context, [record = &record, done = std::move(done)](StoreResult<bool> result) {
            // The record outlives the page that is the context of this reply.
            if (result.isOk() && result.value())
                InterviewChanges::markStored(*record);
            if (!done)
                return;
            if (result.isOk()) {
                if (result.value())
                    done({Outcome::Kind::Saved, {}});
                else
                    done({Outcome::Kind::NothingSaved, kPhoneNeededMessage.toString()});
            } else if (result.failedWith<FormatError>()) {
                // The stored drafts could not be read: say so in the store's words.
                done({Outcome::Kind::Failed, result.errorMessage()});
            } else {
                done({Outcome::Kind::Failed, kSaveFailedMessage.toString()});
            }
        });
}
