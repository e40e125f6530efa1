/*
 * Stores a finished interview and then removes its drafts, in a fixed order: the hearing is
 * upserted, the lifestyle draft cleared, the telephone draft deleted. Each step starts in the
 * callback of the one before, so no draft is removed until the hearing is stored. The id and
 * creation time of a stored hearing stay in the action, so that saving again from the same page
 * updates that hearing.
 */
#include "hearing_save_action.h"

#include "draft_hearing_storage.h"
#include "hearing_storage.h"
#include "lifestyle_draft_store.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "utils/errors.h"
#include "utils/text_util.h"
#include "utils/uuid_generator.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void HearingSaveAction::save(QObject *context, const HearingFormData &record, std::function<void(Outcome)> done)
{
    const QString editingId = TextUtil::trimmed(record.editingSavedId);
    Outcome outcome;
    outcome.update = !editingId.isEmpty();

    // The identity: the edited hearing's, else the one this page stored
    // already, else a new one.
    QString id = editingId;
    std::optional<LocalDateTime> createdAt;
    if (const QString iso = TextUtil::trimmed(record.editingSavedCreatedAtIso); !iso.isEmpty())
        createdAt = LocalDateTime::parseIso(iso);
    // A first save under a new id X is remembered, so a second save without an editing id uses X
    // and its creation time again. `update` stays false for it.
    if (id.isEmpty() && m_storedId) {
        id = *m_storedId;
        createdAt = m_storedCreatedAt;
    }
    if (id.isEmpty())
        id = UuidGenerator::v4();
    const SavedHearing hearing = SavedHearing::createNew(record, id, createdAt);
    outcome.createdAt = hearing.createdAt();

    // The stores' steps are bound to a runner of their own, so that they run
    // to completion after the page has gone; only the answer is the page's.
    auto *runner = new QObject(QCoreApplication::instance());
    const QPointer<QObject> page(context);
    const QString sessionId = record.lifestyleReflection.sessionId;
    const QString phone = record.phone;
    const std::shared_ptr<bool> alive = m_alive;
    // Each path ends here once, since this also releases the runner; the caller is told only while
    // the page exists.
    auto finish = [runner, page, done](Outcome result) {
        runner->deleteLater();
        if (page && done)
            done(std::move(result));
    };
    auto fail = [finish, outcome](const StoreResult<void> &result) mutable {
        outcome.stored = false;
        outcome.message = result.failedWith<FormatError>() ? kReadFailedMessage.toString()
                                                           : kSaveFailedMessage.toString();
        finish(outcome);
    };

    HearingStorage::instance().upsert(
        hearing, runner, [this, alive, runner, hearing, sessionId, phone, outcome, finish, fail](StoreResult<void> stored) mutable {
            if (!stored) {
                fail(stored);
                return;
            }
            // The runner can outlive this action, so the shared flag is read before any member is
            // touched. The id is kept before the drafts are removed, so a retry after a failed
            // removal does not create a second hearing.
            if (*alive) {
                m_storedId = hearing.id();
                m_storedCreatedAt = hearing.createdAt();
            }
            LifestyleDraftStore::clear(sessionId, runner, [runner, phone, outcome, finish, fail](StoreResult<void>) mutable {
                // A lifestyle draft left behind is harmless; the save goes on.
                DraftHearingStorage::instance().deleteByPhone(
                    phone, runner, [outcome, finish, fail](StoreResult<void> deleted) mutable {
                        // Unlike the lifestyle draft, a telephone draft that could not be deleted
                        // makes the whole save count as failed.
                        if (!deleted) {
                            fail(deleted);
                            return;
                        }
                        outcome.stored = true;
                        finish(outcome);
                    });
            });
        });
}
