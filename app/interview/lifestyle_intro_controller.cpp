/*
 * Runs the lifestyle page as chains of asynchronous steps. A typical user action changes the flow
 * or the reflection, signals the view and then saves the shared record, whose outcome ends up in
 * the status text. Until prepare() has set m_ready, next() and leave() do nothing. m_busy spans a
 * forward move from next() to _endNext(), which may run several callbacks later. Store and host
 * answers come back through _whileMounted(), so closing the page cuts off a pending chain wherever
 * it stands.
 */
#include "lifestyle_intro_controller.h"

#include "lifestyle_intro_host.h"
#include "models/hearing_form_data.h"
#include "models/interview_changes.h"
#include "services/lifestyle_draft_store.h"
#include "utils/text_util.h"
#include "utils/uuid_generator.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

LifestyleIntroController::LifestyleIntroController(HearingFormData &record, bool returnToCaller,
                                                   QString callerStage, LifestyleIntroHost &host,
                                                   QObject *parent)
    : QObject(parent)
    , m_record(record)
    , m_flow(record.lifestyleReflection, returnToCaller)
    , m_host(host)
    , m_returnToCaller(returnToCaller)
    , m_callerStage(std::move(callerStage))
    , m_status(kStatusInitial.toString())
{
}

LifestyleIntroController::~LifestyleIntroController() = default;

// Callers name the argument types, as in _whileMounted<bool>(...). The type_identity_t keeps the
// parameter out of template deduction, so a plain lambda can convert to the std::function.
template <typename... Args>
std::function<void(Args...)>
LifestyleIntroController::_whileMounted(std::type_identity_t<std::function<void(Args...)>> continuation)
{
    return [guard = QPointer<LifestyleIntroController>(this),
            continuation = std::move(continuation)](Args... args) {
        // The continuations capture a raw `this`. The QPointer turns null when the controller is
        // destroyed, so it must be tested before isMounted() is called. A dropped answer is not
        // reported to anyone.
        if (guard && guard->isMounted())
            continuation(std::forward<Args>(args)...);
    };
}

const LifestyleReflection &LifestyleIntroController::reflection() const
{
    return m_record.lifestyleReflection;
}

LifestyleReflection &LifestyleIntroController::_reflection()
{
    return m_record.lifestyleReflection;
}

QString LifestyleIntroController::answerFieldKey(int step) const
{
    // Only step 2 has a changing key: after three chip toggles its key ends in "-3", while the
    // other steps end in "-0".
    const int revision = step == 2 ? m_chipRevision : 0;
    return u"lifestyle-"_s + LifestyleFlow::answerKeyForStep(step) + u'-' + QString::number(revision);
}

// ---- start-up and leaving ----------------------------------------------------

void LifestyleIntroController::prepare()
{
    if (m_prepared)
        return;
    // Set before the load starts, so a second call during the load does not start another one.
    m_prepared = true;

    // A reflection already started, or a page opened in return mode, is not compared with the
    // stored draft.
    if (reflection().started || m_returnToCaller) {
        _prepareDone();
        return;
    }

    using LoadResult = StoreResult<std::optional<LifestyleDraft>>;
    LifestyleDraftStore::load(this, _whileMounted<LoadResult>([this](LoadResult result) {
        // m_ready stays false on this path: next() and leave() remain blocked, and back() goes out
        // through returnWithoutSaving().
        if (!result.isOk()) {
            // The stored draft stays as it is: nothing is saved from here on.
            _setStatus(kStatusLoadFailed.toString());
            return;
        }
        const std::optional<LifestyleDraft> &draft = result.value();
        // The question is asked only when a draft exists and carries another session id. With no
        // draft, or one of the same session, the page becomes ready at once.
        if (draft && draft->record().lifestyleReflection.sessionId != reflection().sessionId) {
            m_host.confirmReplaceDraft(_whileMounted<bool>([this](bool replace) {
                if (replace)
                    _prepareDone();
                else
                    _close(std::nullopt);
            }));
            return;
        }
        _prepareDone();
    }));
}

void LifestyleIntroController::_prepareDone()
{
    // The flow starts before readyChanged is sent, so a view that reacts to the signal finds it
    // started.
    m_flow.start();
    _setReady(true);
}

void LifestyleIntroController::detach()
{
    m_mounted = false;
}

bool LifestyleIntroController::isMounted() const
{
    return m_mounted && m_host.isPageMounted();
}

// Closing is allowed at once when the page is not ready, when leave() has already finished its
// save, or when the page is gone. Otherwise leave() saves first and the real close follows later
// through the host. During a forward move leave() returns early, so the page simply stays.
bool LifestyleIntroController::requestClose()
{
    if (!m_ready || m_leavingAllowed || !isMounted())
        return true;
    leave();
    return false;
}

void LifestyleIntroController::returnWithoutSaving()
{
    _close(std::nullopt);
}

void LifestyleIntroController::leave(bool home, bool saved)
{
    // Nothing may be saved before the start-up check has settled which
    // interview owns the stored draft.
    if (!m_ready || !isMounted())
        return;
    // `saved` means the caller has just stored the record. It also passes the busy check, which
    // _finishStory() needs because its forward move is still marked busy when it leaves.
    if (m_busy && !saved)
        return;

    auto close = [this, home] {
        // From here requestClose() answers true, so a close attempt that arrives before the timer
        // fires does not begin another save.
        m_leavingAllowed = true;
        // Let the current event finish before the page goes away.
        QTimer::singleShot(0, this, [this, home] {
            // Checked again because the page may have been closed or detached between the save and
            // this event.
            if (!isMounted())
                return;
            if (home)
                _closeToFirstPage();
            else
                _close(true);
        });
    };
    if (saved) {
        close();
        return;
    }
    // A failed save keeps the page open, with the failure in the status text.
    _save(std::nullopt, [close](bool ok) {
        if (ok)
            close();
    });
}

void LifestyleIntroController::_close(std::optional<bool> result)
{
    if (!isMounted())
        return;
    // Cleared before the host is called: if closing re-enters the controller, it already counts as
    // gone, and a second _close() has no effect.
    m_mounted = false;
    m_host.closePage(result);
}

void LifestyleIntroController::_closeToFirstPage()
{
    if (!isMounted())
        return;
    m_mounted = false;
    m_host.closeToFirstPage();
}

// ---- saving ----------------------------------------------------------------

void LifestyleIntroController::_save(const std::optional<QString> &stage, std::function<void(bool)> done)
{
    // An explicit stage wins, then the caller's stage in return mode, then the lifestyle stage.
    // _finishStory() passes one because the draft should resume on the page that follows.
    const QString recorded = stage ? *stage : m_returnToCaller ? m_callerStage : kLifestyleStage.toString();
    LifestyleDraftStore::save(m_record, recorded, this, _whileMounted<bool>([this, done = std::move(done)](bool ok) {
        // Only a successful save is marked as stored. `done` runs last because it may close the
        // page or open another.
        if (ok)
            InterviewChanges::markStored(m_record);
        _setStatus(ok ? kStatusSaved.toString() : kStatusSaveFailed.toString());
        if (done)
            done(ok);
    }));
}

void LifestyleIntroController::_changed()
{
    // Shows the saving text at once; _stepped() leaves the status alone until the result arrives.
    _setStatus(kStatusSaving.toString());
    _save();
}

void LifestyleIntroController::_stepped()
{
    Q_EMIT stepChanged(m_flow.step());
    _save();
}

void LifestyleIntroController::_answered(bool changed)
{
    // Text that leaves the model as it was causes neither a signal nor a save.
    if (!changed)
        return;
    Q_EMIT answersChanged();
    _changed();
}

// ---- forward and back --------------------------------------------------------

void LifestyleIntroController::next(bool skip)
{
    if (!m_ready || !isMounted() || m_busy)
        return;
    // Set before the flow moves, so a second press is ignored until _endNext() runs.
    _setBusy(true);
    _moved(m_flow.forward(skip));
}

void LifestyleIntroController::_moved(LifestyleFlow::Move move)
{
    // Sub-steps and steps release the busy state without waiting for their save. Suggestions and
    // the story hold it until their callbacks have run.
    switch (move) {
    case LifestyleFlow::Move::EntrySubStep:
        Q_EMIT contentChanged();
        _save();
        _endNext();
        break;
    case LifestyleFlow::Move::Step:
        _stepped();
        _endNext();
        break;
    case LifestyleFlow::Move::Suggestions: {
        // Kept by value in the callback, so accepting applies exactly the suggestions that were
        // shown, even if the reflection changes while the dialog is open.
        const LifestyleReflection::Suggestions suggestions = reflection().suggestions();
        m_host.confirmSuggestions(LifestyleFlow::suggestionLines(suggestions),
                                  _whileMounted<bool>([this, suggestions](bool accept) {
                                      // Declining passes an empty set instead of skipping the
                                      // call, and the step is announced and saved either way.
                                      m_flow.answerSuggestions(accept ? suggestions
                                                                      : LifestyleReflection::Suggestions());
                                      _stepped();
                                      _endNext();
                                  }));
        break;
    }
    case LifestyleFlow::Move::Story:
        _finishStory();
        break;
    case LifestyleFlow::Move::LeavePage:
        break;
    }
}

void LifestyleIntroController::_finishStory()
{
    const QString stage = m_returnToCaller ? m_callerStage : kBasicInfoStage.toString();
    // Navigation waits for this save. If it fails, the user stays on the story and can press
    // forward again.
    _save(stage, [this](bool ok) {
        if (!ok) {
            _endNext();
            return;
        }
        if (m_returnToCaller) {
            leave(false, true);
            return;
        }
        // Busy stays set while basic information is open above this page.
        m_host.openBasicInfo(_whileMounted<>([this] { _endNext(); }));
    });
}

void LifestyleIntroController::_endNext()
{
    if (isMounted())
        _setBusy(false);
}

void LifestyleIntroController::back()
{
    // Before the page is ready the back arrow closes it without saving, since leave() would do
    // nothing.
    if (!m_ready) {
        returnWithoutSaving();
        return;
    }
    if (!isMounted())
        return;

    switch (const LifestyleFlow::Move move = m_flow.back()) {
    case LifestyleFlow::Move::LeavePage:
        leave();
        break;
    case LifestyleFlow::Move::EntrySubStep:
        Q_EMIT contentChanged();
        _save();
        break;
    default:
        // The flow's back() is expected to give three outcomes; where assertions are compiled out,
        // any other move is handled as a step.
        Q_ASSERT(move == LifestyleFlow::Move::Step);
        _stepped();
        break;
    }
}

// ---- answers ---------------------------------------------------------------

void LifestyleIntroController::setOpening(const QString &text)
{
    _answered(m_flow.setOpening(text));
}

void LifestyleIntroController::setAnswer(const QString &key, const QString &text)
{
    _answered(m_flow.setAnswer(key, text));
}

void LifestyleIntroController::useOpeningForAnswer()
{
    // Busy is tested first, so the flow is not changed when next() would ignore the call.
    if (m_busy || !m_flow.useOpeningForAnswer())
        return;
    next();
}

void LifestyleIntroController::toggleCompanion(const QString &chip)
{
    m_flow.toggleCompanion(chip);
    // A new revision gives the companions field a new key: it is rebuilt
    // showing the changed text.
    ++m_chipRevision;
    // Sent after the increment, so the rebuilt field reads the new key.
    Q_EMIT contentChanged();
    _changed();
}

// ---- family entries --------------------------------------------------------

void LifestyleIntroController::addHobby()
{
    m_flow.addHobby(UuidGenerator::v4());
    Q_EMIT contentChanged();
    _save();
}

void LifestyleIntroController::editHobby(const QString &id)
{
    if (!m_flow.editHobby(id))
        return;
    Q_EMIT contentChanged();
    _save();
}

void LifestyleIntroController::removeHobby(const QString &id)
{
    const std::optional<LifestyleFlow::RemovedHobby> removed = m_flow.removeHobby(id);
    // Without a removed entry there is nothing to undo, so no message is shown and nothing is
    // saved.
    if (!removed)
        return;
    Q_EMIT contentChanged();
    _changed();

    // The removal is already on its way to the store, so undo is a change of its own with its own
    // save. The removed entry is copied into the callback because it must outlive this method.
    m_host.showHobbyRemoved(_whileMounted<>([this, removed = *removed] {
        if (!m_flow.restoreHobby(removed))
            return; // undone already
        // Only the family list and the story show the entries; any other step
        // keeps its fields as they are.
        if (m_flow.showsEntries())
            Q_EMIT contentChanged();
        _changed();
    }));
}

void LifestyleIntroController::setHobbyPerson(const QString &person)
{
    _answered(m_flow.setHobbyPerson(person));
}

void LifestyleIntroController::setHobbyNickname(const QString &text)
{
    _answered(m_flow.setHobbyNickname(text));
}

void LifestyleIntroController::setHobbyByFamily(bool byFamily)
{
    _answered(m_flow.setHobbyByFamily(byFamily));
}

void LifestyleIntroController::setHobbyText(const QString &text)
{
    _answered(m_flow.setHobbyText(text));
}

void LifestyleIntroController::setHobbyEnjoyment(const QString &text)
{
    _answered(m_flow.setHobbyEnjoyment(text));
}

void LifestyleIntroController::useOpeningForHobby()
{
    if (m_busy || !m_flow.useOpeningForHobby())
        return;
    next();
}

// ---- story -----------------------------------------------------------------

void LifestyleIntroController::keepStory()
{
    _reflection().keepStory();
    Q_EMIT contentChanged();
    _changed();
}

void LifestyleIntroController::editStory()
{
    using Answer = std::optional<QString>;
    m_host.askStoryText(reflection().story(), _whileMounted<Answer>([this](Answer text) {
        if (!text)
            return;
        // An empty text is a decision too: the user's story is empty.
        _reflection().editStory(*text);
        Q_EMIT contentChanged();
        _changed();
    }));
}

void LifestyleIntroController::regenerate()
{
    // Only a story edited by the user needs a confirmation; declining leaves it as it is.
    if (!reflection().hasEditedStory) {
        _regenerateNow();
        return;
    }
    m_host.confirmRegenerate(_whileMounted<bool>([this](bool replace) {
        if (replace)
            _regenerateNow();
    }));
}

void LifestyleIntroController::_regenerateNow()
{
    _reflection().regenerateStory();
    Q_EMIT contentChanged();
    _changed();
}

void LifestyleIntroController::reviewAnswers()
{
    m_flow.go(LifestyleFlow::kOpeningStep);
    _stepped();
}

// ---- state -----------------------------------------------------------------

void LifestyleIntroController::_setReady(bool ready)
{
    // The three setters below share a pattern: an equal value sends no signal, and the member is
    // updated before the signal so that a slot reading the getter sees the new value.
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged(ready);
}

void LifestyleIntroController::_setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void LifestyleIntroController::_setStatus(const QString &text)
{
    if (m_status == text)
        return;
    m_status = text;
    Q_EMIT statusTextChanged(text);
}
