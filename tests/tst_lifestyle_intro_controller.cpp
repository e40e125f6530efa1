/*
 * Drives LifestyleIntroController through its public calls, with an in-memory store behind
 * LifestyleDraftStore and a fake host in place of dialogs and navigation. A test fills m_record,
 * opens the controller on it, acts, and answers a dialog by calling the callback the host kept.
 * Controller, flow and test share that one record, so a test can set a step directly and the
 * controller sees it. Saves and the start-up check finish later, so results are read after waiting
 * for pending writes, running events, or polling with QTRY macros. init() and cleanup() run around
 * each test function and each data row, so no state carries over.
 */
#include "models/hearing_form_data.h"
#include "interview/lifestyle_intro_controller.h"
#include "services/lifestyle_draft_store.h"
#include "support/fake_lifestyle_intro_host.h"
#include "support/in_memory_preferences_store.h"
#include "support/lifestyle_setup.h"
#include "utils/json.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Must equal the key LifestyleDraftStore writes under: with another key storedDraft() would come
// back empty, and calling value() on the empty optional would throw.
const QString kKey = u"lifestyle_draft_v1:common:local"_s;

// One user move in transitions(): Next is next(), Skip is next(true), Back is back().
enum class Action { Next, Skip, Back };
// What the host must have seen after the move: no closing at all, a close with the value true, or
// basic information opened above a page that stays.
enum class Outcome { Stays, ClosedWithTrue, BasicInfoOpened };

using Setup = LifestyleSetup;
using LifestyleSetups::at;

} // namespace

// The macro has to stand at global scope, hence its place after the unnamed namespace. It lets
// these types be used as columns of a test data table.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLifestyleIntroController final : public QObject
{
    Q_OBJECT

private:
    // Owned here but installed as the PreferencesStore instance by raw pointer, so the instance
    // has to be cleared before this is destroyed, as cleanup() does.
    std::unique_ptr<InMemoryPreferencesStore> m_store;
    std::unique_ptr<HearingFormData> m_record;
    std::unique_ptr<FakeLifestyleIntroHost> m_host;
    // Built on references to *m_record and *m_host. It is declared last so that it is also
    // destroyed first, while both still exist.
    std::unique_ptr<LifestyleIntroController> m_controller;

    // Creates the controller and starts prepare(), but does not wait: with a fresh record the
    // stored draft is still being looked at on return, so callers poll isReady() or the host. The
    // reference is valid until m_controller is reset or open() runs again.
    LifestyleIntroController &open(bool returnMode = false, const QString &callerStage = u"basic_info"_s)
    {
        m_controller = std::make_unique<LifestyleIntroController>(*m_record, returnMode, callerStage, *m_host);
        m_controller->prepare();
        return *m_controller;
    }

    // A record whose reflection is already under way: no start-up load.
    LifestyleIntroController &openStarted(bool returnMode = false, const QString &callerStage = u"basic_info"_s)
    {
        // Has to be set before open(), because prepare() decides by it whether the stored draft
        // must be checked first.
        m_record->lifestyleReflection.started = true;
        LifestyleIntroController &controller = open(returnMode, callerStage);
        // QVERIFY leaves its function with a plain return, which does not compile where a
        // reference is returned. The void lambda gives it a place to return from; a failure is
        // recorded, but the caller carries on.
        [&controller] { QVERIFY(controller.isReady()); }();
        return controller;
    }

    // Reads what was last written, after letting queued writes finish. With nothing stored under
    // the key it gives a default Json instead of parsing empty text. The view passed to parse()
    // points into text, which lives until the function returns.
    Json storedDraft() const
    {
        LifestyleDraftStore::waitForPendingWrites();
        const QByteArray text = m_store->value(kKey).value_or(QByteArray());
        return text.isEmpty() ? Json() : JsonUtil::parse(std::string_view(text.constData(), size_t(text.size())), {});
    }

    // The stage saved beside the record, which tells where the interview is to be resumed:
    // "lifestyle", "basic_info" or, in return mode, the caller's stage.
    QString storedStage() const { return JsonUtil::textMember(storedDraft(), "stage"); }

    // Waits until every queued save has reported back to the controller.
    void settle()
    {
        // The wait comes first, because a save can report only once its write is done. The passes
        // after it deliver the reports and whatever was posted while the first ones were handled.
        LifestyleDraftStore::waitForPendingWrites();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Stores a draft from a separate record, whose session id is not that of m_record, so a fresh
    // interview meets somebody else's answers. It returns after the write is done, so callers can
    // take the stored bytes and the write count straight away.
    void storeOtherSessionDraft()
    {
        HearingFormData other;
        other.customerName = u"前回の方"_s;
        other.lifestyleReflection.started = true;
        other.lifestyleReflection.opening = u"前回の回答"_s;
        LifestyleDraftStore::save(other, u"lifestyle"_s);
        LifestyleDraftStore::waitForPendingWrites();
    }

private Q_SLOTS:
    // The store is installed before a test can save or open anything. Record and host are new for
    // each row, so counters such as closeCount start afresh.
    void init()
    {
        m_store = std::make_unique<InMemoryPreferencesStore>();
        PreferencesStore::setInstance(m_store.get());
        m_record = std::make_unique<HearingFormData>();
        m_host = std::make_unique<FakeLifestyleIntroHost>();
    }

    // The order matters. The controller goes first, so late save reports find no page to act on.
    // Pending writes then finish while the store is still installed, and only after that is the
    // instance cleared and the store destroyed. Destroying the store earlier would leave a queued
    // write with a dangling pointer.
    void cleanup()
    {
        m_controller.reset();
        LifestyleDraftStore::waitForPendingWrites();
        QCoreApplication::processEvents();
        PreferencesStore::setInstance(nullptr);
        m_store.reset();
    }

    // ---- start-up -----------------------------------------------------------

    void conflictDialog_data()
    {
        // The answer given to the dialog: false goes back to the top page, true starts a new
        // interview.
        QTest::addColumn<bool>("startNew");
        QTest::newRow("トップへ戻る") << false;
        QTest::newRow("新しく始める") << true;
    }

    // A record not yet started meets another session's draft, so the host must be asked before the
    // page becomes ready. Answering false closes the page with no value and leaves the record
    // unstarted; answering true marks it started.
    void conflictDialog()
    {
        QFETCH(bool, startNew);
        storeOtherSessionDraft();
        const QByteArray before = m_store->value(kKey).value();
        // Counted after the other session's draft was written, so any later difference comes from
        // the controller.
        const int writesBefore = m_store->writeCount();

        LifestyleIntroController &controller = open();
        // The question comes only after the stored draft has been loaded, hence the polling. The
        // answer callback must not be called before this has passed.
        QTRY_COMPARE(m_host->replaceAsked, 1);
        QVERIFY(!controller.isReady());
        m_host->replaceAnswer(startNew);

        QCOMPARE(controller.isReady(), startNew);
        QCOMPARE(m_host->closeCount, startNew ? 0 : 1);
        if (!startNew) {
            QCOMPARE(m_host->closedWith, std::nullopt);
            QVERIFY(!m_record->lifestyleReflection.started);
        } else {
            QVERIFY(m_record->lifestyleReflection.started);
        }
        // Deciding alone stores nothing: the old draft is replaced only by
        // the first change of the new interview.
        settle();
        QCOMPARE(m_store->writeCount(), writesBefore);
        QCOMPARE(m_store->value(kKey).value(), before);
    }

    // Each row has its own reason for not asking: no draft, a draft of the same session, a
    // reflection already under way, or return mode. The last two keep another session's draft in
    // the store to show that it is ignored.
    void noConflictDialog_data()
    {
        QTest::addColumn<bool>("storeDraft");
        QTest::addColumn<bool>("sameSession");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("returnMode");
        QTest::newRow("nothing stored") << false << false << false << false;
        QTest::newRow("own session stored") << true << true << false << false;
        QTest::newRow("reflection already started") << true << false << true << false;
        QTest::newRow("return mode") << true << false << false << true;
    }

    // The page must become ready without a question and with the record marked started. The store
    // must be read in the first two rows, where started and returnMode are both false, and left
    // unread in the other two.
    void noConflictDialog()
    {
        QFETCH(bool, storeDraft);
        QFETCH(bool, sameSession);
        QFETCH(bool, started);
        QFETCH(bool, returnMode);
        if (storeDraft) {
            storeOtherSessionDraft();
            // The helper's record is gone by now, so its session id is taken from the stored JSON.
            // Giving it to m_record turns the stored draft into this interview's own.
            if (sameSession)
                m_record->lifestyleReflection.sessionId = JsonUtil::toQString(
                        storedDraft()["planOverview"]["lifestyleReflection"]["sessionId"].get<std::string>());
        }
        m_record->lifestyleReflection.started = started;
        // Taken after storedDraft() above has looked at the store, so that the test's own reading
        // is not mistaken for the controller's.
        const int readsBefore = m_store->readCount();

        LifestyleIntroController &controller = open(returnMode, u"confirmation"_s);
        QTRY_VERIFY(controller.isReady());
        QCOMPARE(m_host->replaceAsked, 0);
        QVERIFY(m_record->lifestyleReflection.started);
        // Only a fresh interview in normal mode looks at the stored draft.
        QCOMPARE(m_store->readCount() > readsBefore, !started && !returnMode);
    }

    void failedLoadKeepsDraftAndClosesFreely()
    {
        storeOtherSessionDraft();
        const QByteArray before = m_store->value(kKey).value();
        // Switched on after the draft and its bytes are in hand, so that the failure hits the
        // controller's check and not the preparation.
        m_store->setFailReads(true);

        LifestyleIntroController &controller = open();
        QTRY_COMPARE(controller.statusText(), LifestyleIntroController::kStatusLoadFailed.toString());
        QVERIFY(!controller.isReady());
        QCOMPARE(m_host->replaceAsked, 0);

        // Nothing can be saved before the check: leaving does nothing, closing
        // is allowed and gives no value.
        controller.leave(true);
        controller.next();
        // Here requestClose() returns true, so the page may go at once. On a started interview it
        // returns false and saves first, see closingIsIntercepted().
        QVERIFY(controller.requestClose());
        controller.back();
        QCOMPARE(m_host->closeCount, 1);
        QCOMPARE(m_host->closedWith, std::nullopt);
        settle();
        QCOMPARE(m_store->value(kKey).value(), before);
    }

    // Return mode is for changing answers from a later page: it opens at step 0 whatever step the
    // record holds, here 5, and the last step's button then leads back to the caller.
    void returnModeStartsAtOpening()
    {
        m_record->lifestyleReflection.step = 5;
        LifestyleIntroController &controller = openStarted(true, u"hearing_request"_s);
        QCOMPARE(controller.flow().step(), 0);
        QCOMPARE(controller.flow().primaryLabel(), u"次へ"_s);
        controller.reviewAnswers();
        // Written straight into the record: the flow reads the step from there, so the label
        // follows without a call to the controller.
        m_record->lifestyleReflection.step = 5;
        QCOMPARE(controller.flow().primaryLabel(), u"変更を反映して戻る"_s);
        // Every save in return mode records the caller's stage.
        controller.setOpening(u"庭で本を読む"_s);
        QCOMPARE(storedStage(), u"hearing_request"_s);
    }

    // ---- transitions --------------------------------------------------------

    void transitions_data()
    {
        // Each row is a starting state, one action and the expected result. at() takes the step,
        // then the opening and the answers in the order of their steps: activity, companions,
        // values.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("expectedStep");
        QTest::addColumn<int>("expectedSubStep"); // -1: no entry edited afterwards
        QTest::addColumn<int>("skippedMark");     // the step expected in `skipped`, -1 none
        QTest::addColumn<bool>("suggestionsOffered");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("stage"); // stored stage afterwards

        const QString opening = u"家族と映画を見たい"_s;
        const QString plain = u"庭でのんびりしたい"_s;
        const QString life = u"lifestyle"_s;

        // Which step follows which is the flow's (tst_lifestyle_flow); these
        // rows are one of each move, and what the page does with it.
        QTest::newRow("0 blank: 次へ") << at(0) << Action::Next << 4 << -1 << -1 << false << Outcome::Stays << life;
        // There is no step before 0, so going back saves and closes the page.
        QTest::newRow("0 blank: back") << at(0) << Action::Back << 0 << -1 << -1 << false << Outcome::ClosedWithTrue << life;
        // This opening holds an activity and a companion, so the host is asked whether to take
        // them over. Declining leaves both unanswered and the flow goes on to step 1.
        QTest::newRow("0 opening: 次へ, suggestions declined")
                << at(0, opening) << Action::Next << 1 << -1 << -1 << true << Outcome::Stays << life;
        // Activity and companions are already filled in, so the move passes steps 1 and 2 and
        // lands on 3. Only step 0, the one being left, is marked as skipped.
        QTest::newRow("0 opening: あとで passes answered")
                << at(0, opening, u"映画"_s, u"家族と"_s) << Action::Skip << 3 << -1 << 0 << false
                << Outcome::Stays << life;
        // Going back does not pass answered steps: 2 leads to 1 although the activity is there.
        QTest::newRow("2: back") << at(2, opening, u"映画"_s, u"家族と"_s, u"迫力"_s) << Action::Back << 1 << -1 << -1
                                 << false << Outcome::Stays << life;
        QTest::newRow("4: 暮らしを振り返る") << at(4) << Action::Next << 5 << -1 << -1 << false << Outcome::Stays << life;

        // While a family entry is being edited the page stays on step 4 and moves within the
        // entry. Back from sub-step 1 gives sub-step 0; next from sub-step 2, the last, ends the
        // editing, hence -1.
        Setup sub1 = at(4);
        sub1.editingSubStep = 1;
        Setup sub2 = sub1;
        sub2.editingSubStep = 2;
        QTest::newRow("4.1: back") << sub1 << Action::Back << 4 << 0 << -1 << false << Outcome::Stays << life;
        QTest::newRow("4.2: 次へ") << sub2 << Action::Next << 4 << -1 << -1 << false << Outcome::Stays << life;

        Setup story = at(5, plain);
        Setup storyReturn = story;
        storyReturn.returnMode = true;
        // Going on to basic information does not change the step: the page stays at 5 underneath,
        // and only the stored stage becomes "basic_info".
        QTest::newRow("5: 基本情報へ進む") << story << Action::Next << 5 << -1 << -1 << false
                                           << Outcome::BasicInfoOpened << u"basic_info"_s;
        QTest::newRow("5: back") << story << Action::Back << 4 << -1 << -1 << false << Outcome::Stays << life;
        // In return mode the page starts at step 0; the row starts it there
        // and then moves to step 5.
        QTest::newRow("5 return: 変更を反映して戻る") << storyReturn << Action::Next << 5 << -1 << -1 << false
                                                     << Outcome::ClosedWithTrue << u"hearing_request"_s;
        QTest::newRow("5 return: back") << storyReturn << Action::Back << 4 << -1 << -1 << false << Outcome::Stays
                                        << u"hearing_request"_s;
    }

    // Runs one row: set up the record, open, make the move, answer the suggestions dialog if there
    // is one, then check host, signals, record and stored stage in that order.
    void transitions()
    {
        QFETCH(Setup, setup);
        QFETCH(Action, action);
        QFETCH(int, expectedStep);
        QFETCH(int, expectedSubStep);
        QFETCH(int, skippedMark);
        QFETCH(bool, suggestionsOffered);
        QFETCH(Outcome, outcome);
        QFETCH(QString, stage);

        m_record->lifestyleReflection = LifestyleSetups::reflection(setup);
        // A reference into the record, taken after the assignment, so the later checks on r see
        // what the controller changed.
        LifestyleReflection &r = m_record->lifestyleReflection;
        r.step = setup.step;
        LifestyleIntroController &controller = openStarted(setup.returnMode, u"hearing_request"_s);
        // Set a second time because opening in return mode puts the step back to 0. In normal mode
        // this changes nothing.
        r.step = setup.step;
        QCOMPARE(controller.flow().showsSkip(), setup.step != 5);

        // Attached after the set-up, so only signals from the move itself are counted.
        QSignalSpy stepChanges(&controller, &LifestyleIntroController::stepChanged);
        switch (action) {
        case Action::Next:
            controller.next();
            break;
        case Action::Skip:
            controller.next(true);
            break;
        case Action::Back:
            controller.back();
            break;
        }
        QCOMPARE(m_host->suggestionsAsked, suggestionsOffered ? 1 : 0);
        // The move is half done while the dialog is open, and the controller stays busy until the
        // answer. Declining must leave the activity as the row set it.
        if (suggestionsOffered) {
            QVERIFY(controller.isBusy());
            m_host->suggestionsAnswer(false);
            QCOMPARE(r.activity, setup.activity);
        }

        switch (outcome) {
        case Outcome::Stays:
            // Events are run first so that a close or a page opened late, after the save reports
            // back, would be noticed by the checks below.
            settle();
            QCOMPARE(m_host->isClosed(), false);
            QCOMPARE(m_host->basicInfoOpened, 0);
            QVERIFY(!controller.isBusy());
            break;
        case Outcome::ClosedWithTrue:
            // The page closes only after its save has succeeded, so this has to be polled.
            QTRY_COMPARE(m_host->closeCount, 1);
            QCOMPARE(m_host->closedWith, std::optional<bool>(true));
            QVERIFY(controller.isLeavingAllowed());
            break;
        case Outcome::BasicInfoOpened:
            QTRY_COMPARE(m_host->basicInfoOpened, 1);
            // Busy holds while basic information is open above the page.
            QVERIFY(controller.isBusy());
            m_host->basicInfoClosed();
            QVERIFY(!controller.isBusy());
            QVERIFY(!m_host->isClosed());
            break;
        }

        // One signal per change of step, however far it goes: the skip from 0 to 3 gives one, and
        // a move inside a family entry, 4 to 4, gives none.
        QCOMPARE(stepChanges.size(), expectedStep == setup.step ? 0 : 1);
        LifestyleSetups::checkMove(r, setup, action != Action::Back, expectedStep, expectedSubStep, skippedMark);
        // A failed check inside checkMove() returns only from that helper, so the test has to look
        // for it and stop here itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedStage(), stage);
    }

    // While the suggestions dialog is open, further steps and leaving must be ignored, or the move
    // could be made twice. Accepting fills in activity and companions, so the one pending move
    // then goes from 0 directly to 3.
    void forwardStepIgnoredWhileBusy()
    {
        m_record->lifestyleReflection.opening = u"家族と映画を見たい"_s;
        LifestyleIntroController &controller = openStarted();
        controller.next();
        QCOMPARE(m_host->suggestionsAsked, 1);
        controller.next();
        controller.next(true);
        controller.leave(true);
        QCOMPARE(m_host->suggestionsAsked, 1);
        QCOMPARE(controller.flow().step(), 0);
        settle();
        QVERIFY(!m_host->isClosed());
        m_host->suggestionsAnswer(true);
        QCOMPARE(controller.flow().step(), 3);
        QVERIFY(!controller.isBusy());
    }

    // ---- suggestions ----------------------------------------------------------

    void suggestionsAccepted()
    {
        LifestyleIntroController &controller = openStarted();
        controller.setOpening(u"家族と映画を見たい"_s);
        controller.next();
        // The opening is split into its two parts: 家族と becomes the companion answer and the rest,
        // 映画を見たい, the activity.
        QCOMPARE(m_host->suggestionLines, (QStringList{u"楽しみたいこと：映画を見たい"_s, u"誰と：家族と"_s}));
        m_host->suggestionsAnswer(true);

        const LifestyleReflection &r = controller.reflection();
        QCOMPARE(r.activity, u"映画を見たい"_s);
        QCOMPARE(r.companions, u"家族と"_s);
        // Holds the keys of answers inferred from the opening and not yet touched by the user.
        // Both the confirmed line and the clearing further down depend on it.
        QCOMPARE(r.fromOpening.items(), (QStringList{u"activity"_s, u"companions"_s}));
        QCOMPARE(controller.flow().step(), 3);
        QCOMPARE(controller.flow().questionForStep(3), u"映画を楽しむ時間で、どんなことを大切にしたいですか？"_s);
        QCOMPARE(controller.flow().valuesExamples(), u"映像や音の迫力／一緒にくつろぐ時間／周囲を気にせず楽しむこと"_s);
        QCOMPARE(controller.flow().confirmedLine(), u"確認した内容：映画を見たい ／ 家族と"_s);

        // Editing an inferred answer by hand makes it the user's own.
        controller.setAnswer(u"companions"_s, u"家族とゆっくり"_s);
        // The companion answer loses its mark and so drops out of the confirmed line, but its text
        // stays.
        QCOMPARE(r.fromOpening.items(), QStringList{u"activity"_s});
        QCOMPARE(controller.flow().confirmedLine(), u"確認した内容：映画を見たい"_s);
        // A changed opening clears what was inferred from the old one.
        controller.setOpening(u"庭で本を読みたい"_s);
        // Only the activity still carries the mark, so it alone is emptied. The question for step
        // 3 loses its mention of films and falls back to the general wording.
        QCOMPARE(r.activity, QString());
        QCOMPARE(r.companions, u"家族とゆっくり"_s);
        QCOMPARE(controller.flow().questionForStep(3), u"その時間で、どんなことを大切にしたいですか？"_s);
    }

    // At step 2 the opening is copied whole into the companion answer, marked as taken from the
    // opening, and the page moves on to step 3.
    void useOpeningForAnswer()
    {
        m_record->lifestyleReflection.opening = u"休日に庭で過ごす"_s;
        m_record->lifestyleReflection.step = 2;
        LifestyleIntroController &controller = openStarted();
        controller.useOpeningForAnswer();
        const LifestyleReflection &r = controller.reflection();
        QCOMPARE(r.companions, u"休日に庭で過ごす"_s);
        QVERIFY(r.fromOpening.contains(u"companions"_s));
        QCOMPARE(controller.flow().step(), 3);
    }

    // ---- companions -----------------------------------------------------------

    void companionChips_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("after");
        // The chips' text rules are the flow's (tst_lifestyle_flow); here, what
        // the page does on a press either way.
        QTest::newRow("select") << u"家族と"_s << u"友人と"_s << u"家族と、友人と"_s;
        QTest::newRow("deselect") << u"家族と、友人と"_s << u"家族と"_s << u"友人と"_s;
    }

    // A press adds or removes the chip's text in the answer, which is joined with 、. It counts as
    // an edit by hand, so the mark set below must be gone afterwards.
    void companionChips()
    {
        QFETCH(QString, before);
        QFETCH(QString, chip);
        QFETCH(QString, after);
        m_record->lifestyleReflection.companions = before;
        m_record->lifestyleReflection.fromOpening.insert(u"companions"_s);
        m_record->lifestyleReflection.step = 2;
        LifestyleIntroController &controller = openStarted();
        QCOMPARE(controller.answerFieldKey(2), u"lifestyle-companions-0"_s);
        QSignalSpy rebuilds(&controller, &LifestyleIntroController::contentChanged);

        controller.toggleCompanion(chip);
        QCOMPARE(controller.reflection().companions, after);
        QVERIFY(!controller.reflection().fromOpening.contains(u"companions"_s));
        // The expected state is worked out from the resulting text: after "select" the list
        // contains 友人と, giving true; after "deselect" 家族と is no longer in it, giving false.
        QCOMPARE(controller.flow().isCompanionSelected(chip), after.split(u"、"_s).contains(chip));
        // The field's key changes so that it is rebuilt with the new text.
        QCOMPARE(controller.answerFieldKey(2), u"lifestyle-companions-1"_s);
        // Each field has its own number, so the activity field is not rebuilt along with the
        // companions.
        QCOMPARE(controller.answerFieldKey(1), u"lifestyle-activity-0"_s);
        QCOMPARE(rebuilds.size(), 1);
        QCOMPARE(controller.statusText(), LifestyleIntroController::kStatusSaving.toString());
        // Saving is shown at once; it turns to saved when the event loop delivers the report.
        QTRY_COMPARE(controller.statusText(), LifestyleIntroController::kStatusSaved.toString());
    }

    // ---- family entries --------------------------------------------------------

    void familyEntriesAndUndo()
    {
        m_record->lifestyleReflection.step = 4;
        LifestyleIntroController &controller = openStarted();
        const LifestyleReflection &r = controller.reflection();
        QCOMPARE(controller.flow().primaryLabel(), u"暮らしを振り返る"_s);

        // Adding an entry opens it for editing, which changes the main button's label. back() from
        // its first sub-step closes the entry but stays on step 4, so the next one can be added.
        for (int i = 0; i < 3; ++i) {
            controller.addHobby();
            QCOMPARE(r.editingHobbyId, r.hobbies.last().id);
            QCOMPARE(controller.flow().primaryLabel(), u"次へ"_s);
            controller.back();
        }
        QCOMPARE(r.hobbies.size(), 3);
        // The first entry gets no nickname; later ones are numbered by their place in the list, so
        // the second is 家族2.
        QCOMPARE(r.hobbies.at(0).nickname, QString());
        QCOMPARE(r.hobbies.at(1).nickname, u"家族2"_s);
        QCOMPARE(r.hobbies.at(2).nickname, u"家族3"_s);
        QVERIFY(r.hobbies.at(0).id != r.hobbies.at(1).id);
        QCOMPARE(r.hobbies.at(1).id.size(), 36);

        // Copies of the ids, since the entries they come from are about to be removed.
        const QString second = r.hobbies.at(1).id;
        const QString third = r.hobbies.at(2).id;
        controller.removeHobby(second);
        QCOMPARE(m_host->undos.size(), 1);
        QCOMPARE(r.hobbies.size(), 2);
        // The entry comes back whole at its old position 1, between the other two.
        m_host->undos.at(0)();
        QCOMPARE(r.hobbies.size(), 3);
        QCOMPARE(r.hobbies.at(1).id, second);
        QCOMPARE(r.hobbies.at(1).nickname, u"家族2"_s);
        // The message's action runs once at most; a second press adds nothing.
        m_host->undos.at(0)();
        QCOMPARE(r.hobbies.size(), 3);

        // The noted position is clamped to the list as it is when undoing,
        // and an undo from another step leaves that step's fields alone.
        controller.removeHobby(third);
        controller.removeHobby(second);
        QCOMPARE(r.hobbies.size(), 1);
        controller.back();
        QCOMPARE(controller.flow().step(), 3);
        QSignalSpy rebuilds(&controller, &LifestyleIntroController::contentChanged);
        // This is the undo of the second removal. Only the first entry is left, so position 2 is
        // cut to 1, the end of the list. The page is on step 3, which shows no entries, so no
        // rebuild is signalled.
        m_host->undos.at(1)(); // third was at position 2
        QCOMPARE(r.hobbies.size(), 2);
        QCOMPARE(r.hobbies.at(1).id, third);
        QCOMPARE(rebuilds.size(), 0);
        QTRY_COMPARE(controller.statusText(), LifestyleIntroController::kStatusSaved.toString());
        // The undo is still saved although nothing on the current step changed.
        QCOMPARE(storedDraft()["planOverview"]["lifestyleReflection"]["hobbies"].size(), 2u);
    }

    void familyEntryEditing()
    {
        m_record->lifestyleReflection.step = 4;
        m_record->lifestyleReflection.opening = u"庭で家庭菜園"_s;
        LifestyleIntroController &controller = openStarted();
        const LifestyleReflection &r = controller.reflection();
        controller.addHobby();
        controller.setHobbyPerson(u"お子さん"_s);
        controller.setHobbyByFamily(true);
        // Without a nickname the questions address the family member by the chosen person; once 太郎
        // is set below, they use that instead.
        QCOMPARE(controller.flow().hobbyQuestion(), u"お子さんの趣味や、好きなことを教えてください。"_s);
        controller.setHobbyNickname(u"太郎"_s);
        QCOMPARE(controller.flow().enjoymentQuestion(), u"太郎は、新しい住まいでどんなふうに楽しめたらうれしいですか？"_s);
        controller.next();
        QCOMPARE(r.hobbyStep, 1);
        // Works like useOpeningForAnswer(): it fills in the hobby from the opening and moves on,
        // here from sub-step 1 to 2.
        controller.useOpeningForHobby();
        QCOMPARE(r.hobbies.at(0).hobby, u"庭で家庭菜園"_s);
        QCOMPARE(r.hobbyStep, 2);
        controller.setHobbyEnjoyment(u"収穫を一緒に"_s);
        controller.next();
        QCOMPARE(r.editingHobbyId, QString());
        // The id is generated, so it is taken from the entry itself; the comparison is about the
        // remaining fields.
        QCOMPARE(r.hobbies.at(0),
                 LifestyleHobby(r.hobbies.at(0).id, u"お子さん"_s, u"太郎"_s, u"庭で家庭菜園"_s, u"収穫を一緒に"_s,
                                true));
        controller.editHobby(r.hobbies.at(0).id);
        QCOMPARE(r.editingHobbyId, r.hobbies.at(0).id);
        // Reopening an entry starts at its first sub-step, not where editing ended.
        QCOMPARE(r.hobbyStep, 0);
    }

    // ---- story -----------------------------------------------------------------

    void staleStoryKept()
    {
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        m_record->lifestyleReflection.step = 4;
        LifestyleIntroController &controller = openStarted();
        controller.next();
        const LifestyleReflection &r = controller.reflection();
        QCOMPARE(controller.flow().step(), 5);
        const QString story = r.story();
        QVERIFY(!r.isStale());

        controller.reviewAnswers();
        // Differs from the old opening by one full stop, which is enough to make the story stale.
        // keepStory() then accepts the existing text for the new answers without rewriting it.
        controller.setOpening(u"庭で本を読みたい。"_s);
        QVERIFY(r.isStale());
        controller.keepStory();
        QVERIFY(!r.isStale());
        QCOMPARE(r.story(), story);
    }

    void regenerateAsksAboutEditedStory_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("今の文章を残す") << false;
        QTest::newRow("作り直す") << true;
    }

    // Regenerating would throw away text the user wrote, so the host is asked first, and until the
    // answer comes the edited story must stay.
    void regenerateAsksAboutEditedStory()
    {
        QFETCH(bool, replace);
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        m_record->lifestyleReflection.step = 5;
        LifestyleIntroController &controller = openStarted();
        const LifestyleReflection &r = controller.reflection();

        // Without an edited story there is nothing to ask.
        controller.regenerate();
        QCOMPARE(m_host->regenerateAsked, 0);

        controller.editStory();
        QCOMPARE(m_host->storyOffered, r.story());
        m_host->storyAnswer(u"自分の言葉で書いた一日"_s);
        QVERIFY(r.hasEditedStory);

        controller.regenerate();
        QCOMPARE(m_host->regenerateAsked, 1);
        QVERIFY(r.hasEditedStory);
        m_host->regenerateAnswer(replace);
        QCOMPARE(r.hasEditedStory, !replace);
        // Replacing builds the story anew from the answers, here the opening alone, set in
        // quotation marks. Declining keeps the user's own words.
        QCOMPARE(r.story(), replace ? u"思い描いているのは、「庭で本を読みたい」。"_s : u"自分の言葉で書いた一日"_s);
    }

    void editStory_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("edited");
        // An optional without a value means cancelled and changes nothing. An optional holding an
        // empty string is an answer: the user emptied the story, and that counts as an edit.
        QTest::newRow("キャンセル") << std::optional<QString>() << false;
        QTest::newRow("empty text") << std::optional<QString>(QString()) << true;
    }

    void editStory()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, edited);
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        m_record->lifestyleReflection.step = 5;
        LifestyleIntroController &controller = openStarted();
        controller.editStory();
        m_host->storyAnswer(answer);
        QCOMPARE(controller.reflection().hasEditedStory, edited);
        // One column serves both checks: the cancelled row keeps the generated, non-empty story,
        // while the emptied one must really stay empty and not fall back to it.
        QCOMPARE(controller.reflection().story().isEmpty(), edited);
    }

    // ---- saving and leaving ------------------------------------------------------

    void everyKeystrokeSavesTheRecordAsTyped()
    {
        LifestyleIntroController &controller = openStarted();
        QSignalSpy refreshes(&controller, &LifestyleIntroController::answersChanged);
        controller.setOpening(u"庭"_s);
        controller.setOpening(u"庭で"_s);
        controller.setOpening(u"庭で"_s); // unchanged text: not an edit
        // Three calls but two edits, so there are two signals and, below, two writes.
        QCOMPARE(refreshes.size(), 2);
        QCOMPARE(controller.statusText(), LifestyleIntroController::kStatusSaving.toString());
        LifestyleDraftStore::waitForPendingWrites();
        const QList<QByteArray> writes = m_store->writesOf(kKey);
        QCOMPARE(writes.size(), 2);
        // The closing quote is part of the match, so 庭で would not pass for 庭. The first write must
        // hold the text as it was at that keystroke, not the later one.
        QVERIFY(writes.at(0).contains(u"\"opening\":\"庭\""_s.toUtf8()));
        QVERIFY(writes.at(1).contains(u"\"opening\":\"庭で\""_s.toUtf8()));
        QCOMPARE(storedStage(), u"lifestyle"_s);
        QTRY_COMPARE(controller.statusText(), LifestyleIntroController::kStatusSaved.toString());
    }

    void failedSaveKeepsPageOpen_data()
    {
        QTest::addColumn<bool>("home");
        QTest::addColumn<int>("step");
        QTest::newRow("保存してあとで続ける") << true << 2;
        QTest::newRow("back on step 0") << false << 0;
        QTest::newRow("基本情報へ進む") << false << 5;
    }

    // The step picks the way out that is tried: back() on 0, next() on 5, otherwise leave(). With
    // writes refused, none of them may close the page or open the next one.
    void failedSaveKeepsPageOpen()
    {
        QFETCH(bool, home);
        QFETCH(int, step);
        m_record->lifestyleReflection.step = step;
        LifestyleIntroController &controller = openStarted();
        // Set after opening, so that only the save made on leaving is refused.
        m_store->setRefuseWrites(true);
        if (step == 0)
            controller.back();
        else if (step == 5)
            controller.next();
        else
            controller.leave(home);
        QTRY_COMPARE(controller.statusText(), LifestyleIntroController::kStatusSaveFailed.toString());
        settle();
        QVERIFY(!m_host->isClosed());
        QCOMPARE(m_host->basicInfoOpened, 0);
        // A failed save must lift the busy state, so the user can try again, but must not allow
        // the page to close.
        QVERIFY(!controller.isLeavingAllowed());
        QVERIFY(!controller.isBusy());

        // Once the store takes writes again the same button works.
        m_store->setRefuseWrites(false);
        // isClosed() covers both ways of closing; home decides which one, so closedToFirstPage is
        // 1 only in the first row.
        controller.leave(home);
        QTRY_VERIFY(m_host->isClosed());
        QCOMPARE(m_host->closedToFirstPage, home ? 1 : 0);
    }

    // A request to close is refused at first and starts a save instead; the controller closes the
    // page itself, with true, once the save is done.
    void closingIsIntercepted()
    {
        LifestyleIntroController &controller = openStarted();
        QVERIFY(!controller.requestClose());
        QVERIFY(!m_host->isClosed());
        QTRY_COMPARE(m_host->closeCount, 1);
        QCOMPARE(m_host->closedWith, std::optional<bool>(true));
        QCOMPARE(storedStage(), u"lifestyle"_s);
    }

    void leavingHomeReturnsToFirstPage()
    {
        m_record->lifestyleReflection.step = 3;
        LifestyleIntroController &controller = openStarted();
        controller.leave(true);
        // The second press comes while the first is still saving and must be ignored. The settle()
        // below gives a second close time to show up before the count is checked again.
        controller.leave(true);
        QTRY_COMPARE(m_host->closedToFirstPage, 1);
        settle();
        QCOMPARE(m_host->closedToFirstPage, 1);
        QCOMPARE(m_host->closeCount, 0);
    }

    // ---- a page that is gone -----------------------------------------------------

    void answersAfterThePageWentAreDropped_data()
    {
        QTest::addColumn<bool>("closedByStack");
        QTest::newRow("detached") << false;
        QTest::newRow("closed by another page") << true;
    }

    // The host keeps the dialog's callback, so an answer can arrive after the page has gone.
    // Whether the page was detached or the host is no longer mounted, closing must be allowed and
    // the answer must change neither record nor step.
    void answersAfterThePageWentAreDropped()
    {
        QFETCH(bool, closedByStack);
        m_record->lifestyleReflection.opening = u"家族と映画を見たい"_s;
        LifestyleIntroController &controller = openStarted();
        controller.next();
        // Checked before use, because calling an empty std::function throws.
        QVERIFY(m_host->suggestionsAnswer);
        if (closedByStack)
            m_host->mounted = false;
        else
            controller.detach();
        QVERIFY(controller.requestClose());
        m_host->suggestionsAnswer(true);
        QCOMPARE(controller.reflection().activity, QString());
        QCOMPARE(controller.flow().step(), 0);

        // Destroyed with a save in flight and a dialog open: no call back.
        controller.setOpening(u"庭"_s);
        // From here the controller reference dangles, so the last check reads m_record, which
        // outlives the controller.
        m_controller.reset();
        m_host->suggestionsAnswer(true);
        settle();
        QCOMPARE(m_record->lifestyleReflection.activity, QString());
    }

    // The same rule for the start-up dialog: accepting after the controller is destroyed must
    // neither mark the record started nor close anything.
    void conflictAnswerAfterClosing()
    {
        storeOtherSessionDraft();
        open();
        QTRY_COMPARE(m_host->replaceAsked, 1);
        m_controller.reset();
        m_host->replaceAnswer(true);
        QVERIFY(!m_record->lifestyleReflection.started);
        QCOMPARE(m_host->closeCount, 0);
    }
};

QTEST_GUILESS_MAIN(TestLifestyleIntroController)
#include "tst_lifestyle_intro_controller.moc"
