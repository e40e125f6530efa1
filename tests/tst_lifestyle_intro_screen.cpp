/*
 * Drives the lifestyle interview page with simulated mouse, key and input-method events, then
 * checks what the widgets show, what the shared record holds and what reaches the preferences
 * store. init() builds a new store, record and navigation stack for a test; open() pushes the page
 * over a blank first page, and the close callback fills m_result. Tests prepare the record before
 * opening, because the page takes its starting point from it. Draft writes finish later than the
 * click that causes them, so tests call waitForPendingWrites() before reading the store. cleanup()
 * tears everything down in an order that keeps the record and store alive for as long as they are
 * used.
 */
#include "models/hearing_form_data.h"
#include "interview/lifestyle_intro_controller.h"
#include "screens/lifestyle_intro_screen.h"
#include "services/lifestyle_draft_store.h"
#include "support/in_memory_preferences_store.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/app_dialog.h"
#include "widgets/filter_chip.h"
#include <QPlainTextEdit>
#include "widgets/navigation_stack.h"
#include "widgets/snack_bar.h"
#include "widgets/status_line.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The store entry that holds the draft. Tests read it directly from the in-memory store to check
// the stored JSON without going through LifestyleDraftStore.
const QString kKey = u"lifestyle_draft_v1:common:local"_s;

// The three ways to leave a step, used as a column of the transition table.
enum class Press { Primary, Skip, Back };

} // namespace

// Lets Press be the type of a test data column, for addColumn and QFETCH.
Q_DECLARE_METATYPE(Press)

class TestLifestyleIntroScreen final : public QObject
{
    Q_OBJECT

private:
    // Also reachable through PreferencesStore::setInstance(), which is given a raw pointer, so
    // that pointer must be cleared before this is reset.
    std::unique_ptr<InMemoryPreferencesStore> m_store;
    // The page is built on a reference to this record, so the record has to outlive the stack and
    // its pages. Tests read the page's effects straight from it.
    std::unique_ptr<HearingFormData> m_record;
    std::unique_ptr<NavigationStack> m_stack;
    // Turns null by itself when the page is deleted, so pageOpen() can test it after the page has
    // gone.
    QPointer<LifestyleIntroScreen> m_page;
    // Set when the page has been closed: its result (invalid for no value).
    std::optional<QVariant> m_result;

    // The page lands on top of the blank first page, so the stack depth is 2 while it is open and
    // 1 once it has closed.
    LifestyleIntroScreen *open(bool returnMode = false, const QString &callerStage = u"basic_info"_s)
    {
        m_page = new LifestyleIntroScreen(*m_record, returnMode, callerStage);
        m_stack->push(m_page, m_stack->firstPage(), [this](const QVariant &result) { m_result = result; });
        return m_page;
    }

    // Opens the page with the reflection already started. The stored draft is then not asked
    // about, and the controller must be ready as soon as open() returns, without waiting.
    LifestyleIntroScreen *openReady(bool returnMode = false, const QString &callerStage = u"basic_info"_s)
    {
        m_record->lifestyleReflection.started = true;
        LifestyleIntroScreen *page = open(returnMode, callerStage);
        // QVERIFY returns without a value on failure, which would not compile in a function that
        // returns a pointer. The lambda gives it a void function to leave; the failure is still
        // recorded and the page is still returned.
        [page] { QVERIFY(page->controller()->isReady()); }();
        return page;
    }

    // The shown widget of that name: rebuilt steps leave hidden ones behind
    // until they are deleted.
    template <typename T>
    T *shown(const QString &name) const
    {
        // The search starts at the window and not at m_page, so dialogs and pages pushed above it
        // are found too.
        const QList<T *> all = m_stack->window()->findChildren<T *>(name);
        for (T *widget : all) {
            if (widget->isVisible())
                return widget;
        }
        // Tests also use null as the proof that a control is absent, as in !shown<QWidget>(name).
        // A widget that exists but is hidden counts as absent.
        return nullptr;
    }

    QPushButton *button(const QString &name) const { return shown<QPushButton>(name); }

    // A failed check leaves only this helper: the test is marked as failed, but the caller goes on
    // with its next line.
    void click(QAbstractButton *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        // A simulated click on a disabled button does nothing, so without this check the test
        // would fail later, at a place that hides the cause.
        QVERIFY(target->isEnabled());
        QTest::mouseClick(target, Qt::LeftButton);
    }

    void clickNamed(const QString &name) { click(shown<QAbstractButton>(name)); }

    // Needs m_page to be alive, since the button is looked up in that page's own app bar.
    void pressBack() { click(m_page->appBar()->findChild<QToolButton *>(u"appBarBack"_s)); }

    AppDialog *dialog(const QString &name) const { return shown<AppDialog>(name); }

    // Dialog buttons are told apart by their exact label. The dialog must not be null; a label
    // that is not found gives null, which click() reports.
    QPushButton *dialogButton(AppDialog *dialog, const QString &text) const
    {
        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        for (QPushButton *candidate : buttons) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // The step shown now, from the object name of its content.
    int shownStep() const
    {
        // Tries the content names lifestyle-step-0 to lifestyle-step-5 in turn; -1 means that no
        // step is visible, for example while no content has been built.
        for (int step = 0; step <= 5; ++step) {
            if (shown<QWidget>(u"lifestyle-step-%1"_s.arg(step)))
                return step;
        }
        return -1;
    }

    // Needs a visible status line, because the result of the lookup is used directly.
    QString status() const { return shown<StatusLine>(u"lifestyle-status"_s)->text(); }

    // Open means that the page still exists, nothing lies above it and no result has been
    // delivered.
    bool pageOpen() const { return m_page && m_stack->topPage() == m_page && !m_result; }

    // Appends to what the field already holds: typing 。 into a field with 庭で本を読みたい gives 庭で本を読みたい。
    void typeInto(const QString &name, const QString &text)
    {
        QPlainTextEdit *field = shown<QPlainTextEdit>(name);
        QVERIFY2(field, qPrintable(name));
        // The field needs the focus so that later checks of hasFocus() start from a known state.
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        typeText(field, text);
    }

    // Latin letters as key presses; Japanese text as the input method
    // commits it, one character at a time.
    static void typeText(QWidget *field, const QString &text)
    {
        // Goes through the text by UTF-16 unit, so test strings must use characters that fit in
        // one unit.
        for (const QChar c : text) {
            // For a庭, the a (0x61) is below 0x80 and becomes a key click, while 庭 (0x5EAD) is sent
            // as a commit event.
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, char(c.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                // sendEvent delivers at once, so the field and whatever listens to its changes
                // have handled the character before the next one is sent.
                QCoreApplication::sendEvent(field, &commit);
            }
        }
    }

    // Uses a record of its own, so m_record stays unstarted and the stored draft looks like one
    // from another session.
    void storeOtherSessionDraft()
    {
        HearingFormData other;
        other.lifestyleReflection.started = true;
        other.lifestyleReflection.opening = u"前回の回答"_s;
        LifestyleDraftStore::save(other, u"lifestyle"_s);
        // Without the wait, the page could look for a draft before this one has been stored.
        LifestyleDraftStore::waitForPendingWrites();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done once for the whole run, before any widget is built, so that the pages of all tests
        // get the same theme.
        AppTheme::registerAssets(QStringLiteral(POLANICA_TEST_ASSETS_DIR));
        AppTheme::apply(*qApp);
    }

    void init()
    {
        m_store = std::make_unique<InMemoryPreferencesStore>();
        // Must come before a page is opened, so that its draft is loaded from and saved to the
        // in-memory store.
        PreferencesStore::setInstance(m_store.get());
        m_record = std::make_unique<HearingFormData>();
        m_stack = std::make_unique<NavigationStack>();
        // Something has to remain under the page when it closes; a plain widget does, as no test
        // looks at it.
        m_stack->setFirstPage(new QWidget);
        m_stack->resize(1280, 720);
        m_stack->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_stack.get()));
        m_stack->activateWindow();
        // Focus checks such as hasFocus() only hold in an active window, so being exposed is not
        // enough.
        QVERIFY(QTest::qWaitForWindowActive(m_stack.get()));
        // All test functions and data rows run on the same object, so a result left by the
        // previous one would make pageOpen() false.
        m_result.reset();
    }

    void cleanup()
    {
        LifestyleIntroScreen::setBasicInfoPageFactory({});
        // The stack goes first, because its page refers to m_record.
        m_stack.reset();
        // processEvents() alone does not carry out deleteLater() requests made outside an event
        // loop, so they are flushed here while the record and store still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A write still under way needs the store, so it has to finish before the instance is
        // cleared and the store freed.
        LifestyleDraftStore::waitForPendingWrites();
        QCoreApplication::processEvents();
        PreferencesStore::setInstance(nullptr);
        m_store.reset();
        m_record.reset();
    }

    // ---- start-up -----------------------------------------------------------

    void conflictDialog_data()
    {
        // One row for each answer in the dialog: going back to the top closes the page, starting
        // anew leads to step 0.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("startNew");
        QTest::newRow("トップへ戻る") << u"トップへ戻る"_s << false;
        QTest::newRow("新しく始める") << u"新しく始める"_s << true;
    }

    void conflictDialog()
    {
        QFETCH(QString, answer);
        QFETCH(bool, startNew);
        storeOtherSessionDraft();
        // Taken before the page opens, so the final comparison covers opening, answering and
        // closing.
        const QByteArray before = m_store->value(kKey).value();

        open();
        // The dialog follows the loading of the draft, which is not complete when open() returns.
        QVERIFY(QTest::qWaitFor([this] { return dialog(u"lifestyle-conflict-dialog"_s) != nullptr; }));
        AppDialog *conflict = dialog(u"lifestyle-conflict-dialog"_s);
        QCOMPARE(conflict->title(), u"この端末に下書きがあります"_s);
        // While the question is open, the interview cannot be continued, but the way back is
        // there.
        QVERIFY(!shown<QWidget>(u"lifestyle-next"_s));
        QVERIFY(button(u"lifestyle-back-to-top"_s));
        click(dialogButton(conflict, answer));

        if (startNew) {
            QVERIFY(QTest::qWaitFor([this] { return shownStep() == 0; }));
            QVERIFY(pageOpen());
        } else {
            QVERIFY(QTest::qWaitFor([this] { return m_result.has_value(); }));
            QVERIFY(!m_result->isValid()); // no value
        }
        LifestyleDraftStore::waitForPendingWrites();
        // Neither answer may change the stored draft. Choosing to start anew does not overwrite it
        // by itself, and the wait above makes a late write show up here.
        QCOMPARE(m_store->value(kKey).value(), before);
    }

    void conflictDialogNotShownForStartedReflection()
    {
        storeOtherSessionDraft();
        openReady();
        QCOMPARE(shownStep(), 0);
        // Gives a dialog that was queued during opening the chance to appear; otherwise its
        // absence would prove little.
        QCoreApplication::processEvents();
        QVERIFY(!dialog(u"lifestyle-conflict-dialog"_s));
    }

    void failedLoadOffersOnlyTheWayBack()
    {
        m_store->setFailReads(true);
        open();
        // The failure is reported only after the load has been tried, so the status text is
        // awaited.
        QVERIFY(QTest::qWaitFor([this] {
            return status() == LifestyleIntroController::kStatusLoadFailed.toString();
        }));
        QVERIFY(!shown<QWidget>(u"lifestyle-next"_s));
        QVERIFY(!shown<QWidget>(u"lifestyle-leave"_s));
        clickNamed(u"lifestyle-back-to-top"_s);
        QVERIFY(QTest::qWaitFor([this] { return m_result.has_value(); }));
        QVERIFY(!m_result->isValid());
        // Leaving after a failed load writes nothing, so whatever the store holds under the key
        // stays as it was.
        QCOMPARE(m_store->writeCount(), 0);
    }

    // ---- the transition table through the page's own controls ---------------

    void transitions_data()
    {
        // A row holds the starting state, the control pressed and the outcome. 次へ and あとで lead to
        // the same step in every row; they differ only in the control used.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("subStep"); // -1: no entry edited
        QTest::addColumn<Press>("press");
        QTest::addColumn<int>("expectedStep");
        QTest::addColumn<bool>("closedWithTrue");

        const QString opening = u"庭でのんびりしたい"_s;
        // With a blank opening, steps 1 to 3 are passed over and both forward controls go from 0
        // straight to 4.
        QTest::newRow("0 blank 次へ") << 0 << QString() << -1 << Press::Primary << 4 << false;
        QTest::newRow("0 blank あとで") << 0 << QString() << -1 << Press::Skip << 4 << false;
        // Back on step 0 closes the page with true. The expected step in such a row is not
        // checked, because transitions() returns before that.
        QTest::newRow("0 blank back") << 0 << QString() << -1 << Press::Back << 0 << true;
        QTest::newRow("0 opening 次へ") << 0 << opening << -1 << Press::Primary << 1 << false;
        QTest::newRow("0 opening あとで") << 0 << opening << -1 << Press::Skip << 1 << false;
        QTest::newRow("0 opening back") << 0 << opening << -1 << Press::Back << 0 << true;
        // In the middle steps, forward adds one and back takes one away: from step 2, 次へ and あとで
        // give 3 and back gives 1.
        for (int step = 1; step <= 3; ++step) {
            const QByteArray name = QByteArray::number(step);
            QTest::newRow(QByteArray(name + " 次へ").constData()) << step << opening << -1 << Press::Primary << step + 1 << false;
            QTest::newRow(QByteArray(name + " あとで").constData()) << step << opening << -1 << Press::Skip << step + 1 << false;
            QTest::newRow(QByteArray(name + " back").constData()) << step << opening << -1 << Press::Back << step - 1 << false;
        }
        QTest::newRow("4 暮らしを振り返る") << 4 << opening << -1 << Press::Primary << 5 << false;
        QTest::newRow("4 あとで") << 4 << opening << -1 << Press::Skip << 5 << false;
        QTest::newRow("4 back") << 4 << opening << -1 << Press::Back << 3 << false;
        // While an entry is being edited, the controls move through its sub-steps 0 to 2 and the
        // step stays at 4.
        for (int sub = 0; sub <= 2; ++sub) {
            const QByteArray name = "4." + QByteArray::number(sub);
            QTest::newRow(QByteArray(name + " 次へ").constData()) << 4 << opening << sub << Press::Primary << 4 << false;
            QTest::newRow(QByteArray(name + " あとで").constData()) << 4 << opening << sub << Press::Skip << 4 << false;
            QTest::newRow(QByteArray(name + " back").constData()) << 4 << opening << sub << Press::Back << 4 << false;
        }
        QTest::newRow("5 back") << 5 << opening << -1 << Press::Back << 4 << false;
    }

    void transitions()
    {
        QFETCH(int, step);
        QFETCH(QString, opening);
        QFETCH(int, subStep);
        QFETCH(Press, press);
        QFETCH(int, expectedStep);
        QFETCH(bool, closedWithTrue);

        // Filled in before openReady(), because the page shows the step it finds in the record
        // when it is created.
        LifestyleReflection &r = m_record->lifestyleReflection;
        r.opening = opening;
        r.step = step;
        // Gives the sub-step rows an entry to edit and a card to return to. The widget names
        // checked below end in its id, h1.
        r.hobbies.append(LifestyleHobby(u"h1"_s, u"ご本人"_s, QString(), u"釣り"_s, QString(), false));
        if (subStep >= 0) {
            r.editingHobbyId = u"h1"_s;
            r.hobbyStep = subStep;
        }
        openReady();
        QCOMPARE(shownStep(), step);
        // The last step has no あとで; the five before it do.
        QCOMPARE(shown<QWidget>(u"lifestyle-skip"_s) != nullptr, step != 5);

        switch (press) {
        case Press::Primary:
            clickNamed(u"lifestyle-next"_s);
            break;
        case Press::Skip:
            clickNamed(u"lifestyle-skip"_s);
            break;
        case Press::Back:
            pressBack();
            break;
        }

        if (closedWithTrue) {
            QVERIFY(QTest::qWaitFor([this] { return m_result.has_value(); }));
            QCOMPARE(*m_result, QVariant(true));
            return;
        }
        QCOMPARE(shownStep(), expectedStep);
        if (subStep >= 0) {
            // Back gives one less and forward one more, with -1 for no longer editing. So back
            // from 0 and forward from 2 both give -1, while forward from 0 gives 1.
            const int expectedSub = press == Press::Back ? subStep - 1 : (subStep == 2 ? -1 : subStep + 1);
            // A sub-step is recognised by its input field: 0 has the nickname, 1 the hobby and 2
            // the enjoyment.
            const QString field = expectedSub == 0   ? u"nickname-h1"_s
                                  : expectedSub == 1 ? u"hobby-h1"_s
                                  : expectedSub == 2 ? u"enjoyment-h1"_s
                                                     : QString();
            // Once editing has ended, the entry is shown as a card again.
            if (expectedSub < 0)
                QVERIFY(shown<QWidget>(u"hobby-card-h1"_s));
            else
                QVERIFY2(shown<QWidget>(field), qPrintable(field));
        }
        QVERIFY(pageOpen());
    }

    void lastStepOpensBasicInfo()
    {
        HearingFormData *handed = nullptr;
        // Replaces the real basic information page with a plain widget and notes which record it
        // was given. The local is captured by reference, so the factory must not be called after
        // this test; cleanup() removes it.
        LifestyleIntroScreen::setBasicInfoPageFactory([&handed](HearingFormData &record) {
            handed = &record;
            auto *page = new QWidget;
            page->setObjectName(u"basicInfoStandIn"_s);
            return page;
        });
        m_record->lifestyleReflection.step = 5;
        openReady();
        QCOMPARE(button(u"lifestyle-next"_s)->text(), u"基本情報へ進む"_s);
        clickNamed(u"lifestyle-next"_s);
        QVERIFY(QTest::qWaitFor([this] { return m_stack->depth() == 3; }));
        // Compares addresses: the next page must work on the same record, not on a copy.
        QCOMPARE(handed, m_record.get());
        QCOMPARE(m_stack->topPage()->objectName(), u"basicInfoStandIn"_s);
        LifestyleDraftStore::waitForPendingWrites();
        QVERIFY(m_store->text(kKey).contains(u"\"stage\":\"basic_info\""_s));

        // Coming back from basic information, the page works again.
        m_stack->closeTop();
        // The button is looked up afresh on each try and tested for null first, since it may be
        // missing or disabled until the page is usable again.
        QVERIFY(QTest::qWaitFor([this] { return button(u"lifestyle-next"_s) && button(u"lifestyle-next"_s)->isEnabled(); }));
    }

    void lastStepOpensTheInterviewsBasicInfoPage()
    {
        // No factory is set here and cleanup() clears the one from other tests, so the page that
        // opens is the default one, recognised by its class name.
        m_record->lifestyleReflection.step = 5;
        openReady();
        clickNamed(u"lifestyle-next"_s);
        QVERIFY(QTest::qWaitFor([this] { return m_stack->depth() == 3; }));
        QCOMPARE(m_stack->topPage()->metaObject()->className(), "BasicInfoScreen");
    }

    // ---- typing -------------------------------------------------------------------

    void typingUpdatesTheRecordAndKeepsTheField()
    {
        openReady();
        typeInto(u"lifestyle-opening"_s, u"niwa"_s);
        // No wait is needed: the record follows the key presses at once, while saving comes later.
        QCOMPARE(m_record->lifestyleReflection.opening, u"niwa"_s);
        QPlainTextEdit *field = shown<QPlainTextEdit>(u"lifestyle-opening"_s);
        // Four letters put the cursor at 4; a field that was filled again from the record could
        // have lost this position.
        QCOMPARE(field->textCursor().position(), 4);
        QVERIFY(QTest::qWaitFor([this] { return status() == LifestyleIntroController::kStatusSaved.toString(); }));
        QCOMPARE(shown<QPlainTextEdit>(u"lifestyle-opening"_s), field); // not rebuilt
        QVERIFY(field->hasFocus());
        LifestyleDraftStore::waitForPendingWrites();
        QVERIFY(m_store->text(kKey).contains(u"\"opening\":\"niwa\""_s));
    }

    void inputMethodCompositionIsUndisturbed()
    {
        openReady();
        typeInto(u"lifestyle-opening"_s, u"a"_s);
        QVERIFY(QTest::qWaitFor([this] { return status() == LifestyleIntroController::kStatusSaved.toString(); }));
        LifestyleDraftStore::waitForPendingWrites();
        // The baseline is taken once the first letter has been saved, so later writes can only
        // come from the composition or its commit.
        const int writes = m_store->writeCount();
        QPlainTextEdit *field = shown<QPlainTextEdit>(u"lifestyle-opening"_s);

        // Composing: the pre-edit text is the input method's, not the answer.
        QInputMethodEvent preedit(u"にわ"_s, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1)});
        QCoreApplication::sendEvent(field, &preedit);
        QCoreApplication::processEvents();
        // A write wrongly started by the composition would have finished by now and would be
        // counted below.
        LifestyleDraftStore::waitForPendingWrites();
        QCOMPARE(m_record->lifestyleReflection.opening, u"a"_s);
        QCOMPARE(m_store->writeCount(), writes);
        // The composition must still be alive in the field: setting the text again from the record
        // would have thrown it away.
        QCOMPARE(field->textCursor().block().layout()->preeditAreaText(), u"にわ"_s);

        QInputMethodEvent commit;
        commit.setCommitString(u"庭"_s);
        QCoreApplication::sendEvent(field, &commit);
        QCOMPARE(m_record->lifestyleReflection.opening, u"a庭"_s);
        QCOMPARE(field->toPlainText(), u"a庭"_s);
        QCOMPARE(field->textCursor().position(), 2);
        QCOMPARE(shown<QPlainTextEdit>(u"lifestyle-opening"_s), field);
        LifestyleDraftStore::waitForPendingWrites();
        // Exactly one more write for the commit, so the composition itself cost none.
        QCOMPARE(m_store->writeCount(), writes + 1);
    }

    // ---- suggestions ----------------------------------------------------------

    void suggestions_data()
    {
        // Both answers start from the same opening; only the accepted one may change the record.
        QTest::addColumn<bool>("accept");
        QTest::newRow("この内容を使う") << true;
        QTest::newRow("自分で整理する") << false;
    }

    void suggestions()
    {
        QFETCH(bool, accept);
        openReady();
        typeInto(u"lifestyle-opening"_s, u"家族と映画を見たい"_s);
        clickNamed(u"lifestyle-next"_s);
        // The dialog is already up when the click returns, so it is looked up without waiting.
        AppDialog *offer = dialog(u"lifestyle-suggestions-dialog"_s);
        QVERIFY(offer);
        QCOMPARE(offer->title(), u"書いていただいた内容の確認"_s);
        QStringList lines;
        const QList<QLabel *> labels = offer->findChildren<QLabel *>(u"lifestyle-suggestion"_s);
        for (QLabel *label : labels)
            lines << label->text();
        // The opening 家族と映画を見たい is split into the activity 映画を見たい and the companions 家族と, offered
        // in that order.
        QCOMPARE(lines, (QStringList{u"楽しみたいこと：映画を見たい"_s, u"誰と：家族と"_s}));
        QVERIFY(!button(u"lifestyle-next"_s)->isEnabled()); // busy while asking

        click(dialogButton(offer, accept ? u"この内容を使う"_s : u"自分で整理する"_s));
        // Accepting answers steps 1 and 2 in one go, so the page continues at 3. Declining leaves
        // both to be asked, starting at 1.
        QVERIFY(QTest::qWaitFor([this, accept] { return shownStep() == (accept ? 3 : 1); }));
        const LifestyleReflection &r = m_record->lifestyleReflection;
        QCOMPARE(r.activity, accept ? u"映画を見たい"_s : QString());
        QCOMPARE(r.companions, accept ? u"家族と"_s : QString());
        // Two values were taken over from the opening, and the record keeps count of them;
        // declining leaves the list empty.
        QCOMPARE(r.fromOpening.size(), accept ? 2 : 0);
        if (accept) {
            // The values question follows the films of the opening.
            QCOMPARE(shown<QLabel>(u"lifestyle-question"_s)->text(),
                     u"映画を楽しむ時間で、どんなことを大切にしたいですか？"_s);
            QCOMPARE(shown<QLabel>(u"lifestyle-confirmed"_s)->text(), u"確認した内容：映画を見たい ／ 家族と"_s);
            QVERIFY(shown<QWidget>(u"lifestyle-values-0"_s));
        }
    }

    void questionWithoutFilms()
    {
        // This opening does not mention 映画, so step 3 asks its general question. No suggestion was
        // accepted either, so there is no line of confirmed answers.
        m_record->lifestyleReflection.opening = u"庭で本を読む"_s;
        m_record->lifestyleReflection.step = 3;
        openReady();
        QCOMPARE(shown<QLabel>(u"lifestyle-question"_s)->text(), u"その時間で、どんなことを大切にしたいですか？"_s);
        QVERIFY(!shown<QLabel>(u"lifestyle-confirmed"_s));
    }

    // ---- chips ----------------------------------------------------------------

    void companionChips()
    {
        m_record->lifestyleReflection.step = 2;
        openReady();
        QVERIFY(shown<QPlainTextEdit>(u"lifestyle-companions-0"_s));
        clickNamed(u"lifestyle-chip-家族と"_s);
        QCOMPARE(m_record->lifestyleReflection.companions, u"家族と"_s);
        // The number at the end of the field's name goes up when a chip changes the text, from 0
        // to 1 here and to 2 after the next chip. Pointers to the earlier field must not be used
        // after that.
        QPlainTextEdit *field = shown<QPlainTextEdit>(u"lifestyle-companions-1"_s);
        QVERIFY(field);
        QCOMPARE(field->toPlainText(), u"家族と"_s);
        QVERIFY(shown<FilterChip>(u"lifestyle-chip-家族と"_s)->isChecked());

        clickNamed(u"lifestyle-chip-友人と"_s);
        // A second chip adds to the answer, joined with 、, and does not replace the first.
        QCOMPARE(shown<QPlainTextEdit>(u"lifestyle-companions-2"_s)->toPlainText(), u"家族と、友人と"_s);

        // Typing keeps the chips in step with the text, without a rebuild.
        field = shown<QPlainTextEdit>(u"lifestyle-companions-2"_s);
        field->setFocus();
        // The first committed character replaces the selection, so the field ends up with ペットと
        // alone.
        field->selectAll();
        typeText(field, u"ペットと"_s);
        QCOMPARE(m_record->lifestyleReflection.companions, u"ペットと"_s);
        QVERIFY(shown<FilterChip>(u"lifestyle-chip-ペットと"_s)->isChecked());
        QVERIFY(!shown<FilterChip>(u"lifestyle-chip-家族と"_s)->isChecked());
        // Same name and same pointer: typing left the number at 2 and the field in place.
        QCOMPARE(shown<QPlainTextEdit>(u"lifestyle-companions-2"_s), field);
    }

    // ---- family entries ---------------------------------------------------------

    void hobbyUndoAtTheNotedPosition()
    {
        m_record->lifestyleReflection.step = 4;
        openReady();
        QCOMPARE(button(u"lifestyle-add-hobby"_s)->text(), u"ご本人・家族の分を追加"_s);
        // Backing out of a new entry keeps it in the list, so three rounds leave three entries.
        for (int i = 0; i < 3; ++i) {
            clickNamed(u"lifestyle-add-hobby"_s);
            QCOMPARE(shown<QLabel>(u"lifestyle-question"_s)->text(), u"どなたの趣味・好きなことですか？"_s);
            pressBack(); // sub-step 0: stop editing
        }
        // With entries in the list, the button no longer mentions ご本人.
        QCOMPARE(button(u"lifestyle-add-hobby"_s)->text(), u"家族の分を追加"_s);
        // A reference into the record, so the checks after removing and undoing see the current
        // list.
        const QList<LifestyleHobby> &hobbies = m_record->lifestyleReflection.hobbies;
        QCOMPARE(hobbies.size(), 3);
        // The default nickname counts from one: index 1 becomes 家族2 and index 2 becomes 家族3.
        QCOMPARE(hobbies.at(1).nickname, u"家族2"_s);
        QCOMPARE(hobbies.at(2).nickname, u"家族3"_s);
        // Copied, because the entry it comes from is about to be removed.
        const QString second = hobbies.at(1).id;

        clickNamed(u"hobby-remove-"_s + second);
        QCOMPARE(hobbies.size(), 2);
        QVERIFY(!shown<QWidget>(u"hobby-card-"_s + second));
        SnackBar *bar = SnackBar::current(m_page);
        QVERIFY(bar);
        QCOMPARE(bar->text(), u"入力欄を取り除きました"_s);
        QCOMPARE(bar->actionLabel(), u"元に戻す"_s);
        // The offer has no time limit, so the user can take as long as needed to undo.
        QCOMPARE(bar->durationMs(), SnackBar::kUntilDismissed);

        QPushButton *undo = nullptr;
        const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
        for (QPushButton *candidate : buttons) {
            if (candidate->text() == u"元に戻す"_s)
                undo = candidate;
        }
        click(undo);
        QCOMPARE(hobbies.size(), 3);
        // The entry returns to index 1, between its old neighbours and with its old id, and is not
        // added at the end.
        QCOMPARE(hobbies.at(1).id, second);
        // The cards follow the list order again.
        QWidget *secondCard = shown<QWidget>(u"hobby-card-"_s + second);
        QVERIFY(secondCard);
        // The list order alone does not prove the layout, so the vertical positions of the cards
        // are compared as well.
        QVERIFY(shown<QWidget>(u"hobby-card-"_s + hobbies.at(0).id)->y() < secondCard->y());
        QVERIFY(secondCard->y() < shown<QWidget>(u"hobby-card-"_s + hobbies.at(2).id)->y());
    }

    void undoOfferGoesWithThePage()
    {
        m_record->lifestyleReflection.step = 4;
        m_record->lifestyleReflection.hobbies.append(
                LifestyleHobby(u"h1"_s, u"ご本人"_s, QString(), u"釣り"_s, QString(), false));
        openReady();
        clickNamed(u"hobby-remove-h1"_s);
        // The bar may be deleted along with the page. The QPointer lets the check below accept a
        // deleted bar as well as a dismissed one.
        QPointer<SnackBar> bar = SnackBar::current(m_page);
        QVERIFY(bar);
        clickNamed(u"lifestyle-leave"_s);
        QVERIFY(QTest::qWaitFor([this] { return m_stack->depth() == 1; }));
        QVERIFY(QTest::qWaitFor([&bar] { return !bar || bar->isDismissed(); }));
        // Leaving does not undo anything: the removal stands once the offer has gone.
        QVERIFY(m_record->lifestyleReflection.hobbies.isEmpty());
    }

    void hobbyEntrySteps()
    {
        m_record->lifestyleReflection.step = 4;
        m_record->lifestyleReflection.opening = u"庭で家庭菜園"_s;
        openReady();
        clickNamed(u"lifestyle-add-hobby"_s);
        // The id is made when the entry is added, so it is read from the record to build the
        // widget names used below.
        const QString id = m_record->lifestyleReflection.hobbies.at(0).id;
        clickNamed(u"person-chip-お子さん"_s);
        // typeInto() appends, and the finished entry must have exactly taro, so choosing お子さん has
        // to leave the nickname empty.
        typeInto(u"nickname-"_s + id, u"taro"_s);
        clickNamed(u"lifestyle-by-family"_s);
        clickNamed(u"lifestyle-next"_s);
        QCOMPARE(shown<QLabel>(u"lifestyle-question"_s)->text(), u"taroの趣味や、好きなことを教えてください。"_s);
        // Takes the opening over as the hobby and moves on to the enjoyment question by itself,
        // without 次へ.
        clickNamed(u"lifestyle-use-opening"_s);
        QCOMPARE(shown<QLabel>(u"lifestyle-question"_s)->text(),
                 u"taroは、新しい住まいでどんなふうに楽しめたらうれしいですか？"_s);
        typeInto(u"enjoyment-"_s + id, u"一緒に収穫"_s);
        clickNamed(u"lifestyle-next"_s);
        // Compares the whole entry at once: id, person, nickname, hobby and enjoyment, with true
        // from the by-family control.
        QCOMPARE(m_record->lifestyleReflection.hobbies.at(0),
                 LifestyleHobby(id, u"お子さん"_s, u"taro"_s, u"庭で家庭菜園"_s, u"一緒に収穫"_s, true));
        QVERIFY(shown<QWidget>(u"hobby-card-"_s + id));
        QCOMPARE(button(u"lifestyle-next"_s)->text(), u"暮らしを振り返る"_s);
    }

    // ---- story --------------------------------------------------------------------

    void staleStoryAndKeep()
    {
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        // Starts one step early, so the story is made by the move to step 5 as it would be for a
        // user.
        m_record->lifestyleReflection.step = 4;
        openReady();
        clickNamed(u"lifestyle-next"_s);
        QCOMPARE(shownStep(), 5);
        // The story is read from the label's accessible name. It quotes the opening between 「 and
        // 」.
        QCOMPARE(shown<QLabel>(u"lifestyle-story"_s)->accessibleName(), u"思い描いているのは、「庭で本を読みたい」。"_s);
        QVERIFY(!shown<QWidget>(u"lifestyle-stale"_s));

        clickNamed(u"lifestyle-review"_s);
        QCOMPARE(shownStep(), 0);
        typeInto(u"lifestyle-opening"_s, u"。"_s);
        // 次へ on step 0 can bring up the suggestions dialog, which would have to be answered first;
        // あとで goes straight to step 1.
        clickNamed(u"lifestyle-skip"_s);
        // Four clicks, from step 1 to step 5.
        for (int step = 1; step <= 4; ++step)
            clickNamed(u"lifestyle-next"_s);
        QCOMPARE(shownStep(), 5);
        QVERIFY(shown<QWidget>(u"lifestyle-stale"_s));
        // The fixed story is kept until a decision.
        QCOMPARE(shown<QLabel>(u"lifestyle-story"_s)->accessibleName(), u"思い描いているのは、「庭で本を読みたい」。"_s);
        // Keeping the story settles the difference: the text stays, and the record no longer
        // counts as stale although the opening has changed.
        clickNamed(u"lifestyle-keep-story"_s);
        QVERIFY(!shown<QWidget>(u"lifestyle-stale"_s));
        QVERIFY(!m_record->lifestyleReflection.isStale());
    }

    void regenerateWithEditedStoryAsksFirst_data()
    {
        // The flag says whether the edited story is replaced by one made from the answers.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("今の文章を残す") << u"今の文章を残す"_s << false;
        QTest::newRow("作り直す") << u"作り直す"_s << true;
    }

    void regenerateWithEditedStoryAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        m_record->lifestyleReflection.step = 5;
        openReady();

        clickNamed(u"lifestyle-edit-story"_s);
        AppDialog *editor = dialog(u"lifestyle-edit-story-dialog"_s);
        QVERIFY(editor);
        QCOMPARE(editor->title(), u"暮らしの文章を直す"_s);
        auto *field = editor->findChild<QPlainTextEdit *>(u"lifestyle-story-field"_s);
        // The editor starts with the story shown on the page, so a user corrects it and does not
        // begin from nothing.
        QCOMPARE(field->toPlainText(), u"思い描いているのは、「庭で本を読みたい」。"_s);
        QCOMPARE(field->width(), 580);
        // Selecting everything makes the typed text replace the old story.
        field->selectAll();
        QTest::keyClicks(field, u"my own day"_s);
        click(dialogButton(editor, u"この文章にする"_s));
        QVERIFY(QTest::qWaitFor([this] { return m_record->lifestyleReflection.hasEditedStory; }));
        QCOMPARE(shown<QLabel>(u"lifestyle-story"_s)->accessibleName(), u"my own day"_s);

        clickNamed(u"lifestyle-regenerate"_s);
        // The question comes up because the story has been edited by hand, and its text would be
        // lost.
        AppDialog *confirm = dialog(u"lifestyle-regenerate-dialog"_s);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), u"回答から作り直しますか？"_s);
        click(dialogButton(confirm, answer));
        QVERIFY(QTest::qWaitFor([this] { return !dialog(u"lifestyle-regenerate-dialog"_s); }));
        // Handles what the closing dialog has left in the queue before the outcome is checked.
        QCoreApplication::processEvents();
        // Keeping leaves the mark for an edited story set; making a new one clears it, so the flag
        // is the opposite of replaced.
        QCOMPARE(m_record->lifestyleReflection.hasEditedStory, !replaced);
        QCOMPARE(shown<QLabel>(u"lifestyle-story"_s)->accessibleName(),
                 replaced ? u"思い描いているのは、「庭で本を読みたい」。"_s : u"my own day"_s);
    }

    void storyRowsLeaveOutStoryAndNotice()
    {
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        m_record->lifestyleReflection.values = u"静けさ"_s;
        m_record->lifestyleReflection.step = 5;
        openReady();
        QWidget *rows = shown<QWidget>(u"lifestyle-rows"_s);
        QVERIFY(rows);
        // All label texts are gathered first, so that the rows that must be missing can be checked
        // as well as those that must be there.
        QStringList texts;
        const QList<QLabel *> labels = rows->findChildren<QLabel *>();
        for (QLabel *label : labels)
            texts << label->text();
        QVERIFY(texts.contains(u"楽しみな時間（回答原文）"_s));
        QVERIFY(texts.contains(u"その時間で大切にしたいこと"_s));
        // These two headings must not appear among the answer rows.
        QVERIFY(!texts.contains(u"新しい家での一日"_s));
        QVERIFY(!texts.contains(u"暮らしの振り返りについて"_s));
    }

    // ---- saving and leaving --------------------------------------------------------

    void failedSaveKeepsPageOpen()
    {
        m_record->lifestyleReflection.step = 2;
        openReady();
        // Switched on only after opening, so the write that fails is the one made on leaving.
        m_store->setRefuseWrites(true);
        clickNamed(u"lifestyle-leave"_s);
        QVERIFY(QTest::qWaitFor([this] {
            return status() == LifestyleIntroController::kStatusSaveFailed.toString();
        }));
        // Gives a wrongly queued close the chance to happen before the page is checked to be still
        // open.
        QCoreApplication::processEvents();
        QVERIFY(pageOpen());
        QCOMPARE(m_stack->depth(), 2);

        // A failed save must not block the page for good: the same button works as soon as writing
        // succeeds.
        m_store->setRefuseWrites(false);
        clickNamed(u"lifestyle-leave"_s);
        QVERIFY(QTest::qWaitFor([this] { return m_stack->depth() == 1; }));
    }

    void closingIsIntercepted()
    {
        openReady();
        QVERIFY(!m_page->close()); // refused; the page saves and leaves by itself
        QVERIFY(QTest::qWaitFor([this] { return m_result.has_value(); }));
        // Closing the widget directly gives the same result, true, as going back from step 0.
        QCOMPARE(*m_result, QVariant(true));
    }

    void returnModeStartsAtOpening()
    {
        // The record says step 4, but in return mode the page begins at the opening question all
        // the same.
        m_record->lifestyleReflection.step = 4;
        m_record->lifestyleReflection.opening = u"庭で本を読みたい"_s;
        openReady(true, u"hearing_request"_s);
        QCOMPARE(shownStep(), 0);
        QCOMPARE(m_page->appBar()->title(), u"楽しみな暮らし"_s);
        clickNamed(u"lifestyle-skip"_s);
        for (int step = 1; step <= 4; ++step)
            clickNamed(u"lifestyle-next"_s);
        QCOMPARE(shownStep(), 5);
        QCOMPARE(m_page->appBar()->title(), u"暮らしを振り返る"_s);
        // In return mode the last button takes the changes back to the caller and does not lead on
        // to basic information.
        QCOMPARE(button(u"lifestyle-next"_s)->text(), u"変更を反映して戻る"_s);
        clickNamed(u"lifestyle-next"_s);
        QVERIFY(QTest::qWaitFor([this] { return m_result.has_value(); }));
        QCOMPARE(*m_result, QVariant(true));
        LifestyleDraftStore::waitForPendingWrites();
        // The stage stored is the one passed in by the caller, here hearing_request, and not
        // basic_info.
        QVERIFY(m_store->text(kKey).contains(u"\"stage\":\"hearing_request\""_s));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLifestyleIntroScreen)
#include "tst_lifestyle_intro_screen.moc"
