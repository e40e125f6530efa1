/*
 * Drives the home screen as a user would, with clicks, typed digits and window activation, and
 * checks the dialogs, snack messages and pages that follow. Each test gets its own GuiFixture,
 * which holds the application view and the preferences store behind it; tests seed that store
 * first and then act. Two kinds of stored draft are involved: the drafts found by the last four
 * digits of a telephone number, and the machine's single lifestyle draft shown on the resume card.
 * Saves and card loads finish later than the call that starts them, so the tests wait for pending
 * writes before acting and for a signal or condition before checking.
 */
#include "models/draft_hearing.h"
#include "polanica_app.h"
#include "screens/home_screen.h"
#include "screens/interview_router.h"
#include "screens/lifestyle_resume_card.h"
#include "services/lifestyle_draft_store.h"
#include "support/gui_fixture.h"
#include "utils/json.h"
#include "widgets/list_tile.h"
#include "widgets/navigation_stack.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace GuiTest;

namespace {

const QString kDraftsKey = u"hearing_drafts_by_phone_v1"_s;
const QString kLifestyleKey = u"lifestyle_draft_v1:common:local"_s;

const QString kWrongDigits = u"電話番号の下4桁を入力してください"_s;
const QString kNoMatchDialog = u"該当する一時保存データがありません。\n電話番号下4桁を確認してください。"_s;
const QString kNoMatchSnack = u"該当する一時保存データがありません（電話番号下4桁を確認してください）"_s;
const QString kUnreadable = u"一時保存の回答を読み込めませんでした。保存データは変更していません。"_s;

// The fields of a stored draft that matter here: the end of phoneKey decides whether it matches,
// step gives the resume label, and updatedAt the order in the choice.
struct StoredDraft
{
    QString phoneKey;
    QString step;
    QString customerName;
    LocalDateTime updatedAt;
};

// Builds the stored form, a JSON object with the telephone key as member name and the draft as
// value. Two drafts with the same phoneKey would leave only the later one, so tests that need
// several matches use different numbers with the same last four digits.
QByteArray draftsJson(const QList<StoredDraft> &drafts)
{
    Json map = Json::object();
    for (const StoredDraft &draft : drafts) {
        Json basicInfo = {{"customerName", JsonUtil::toStd(draft.customerName)},
                          {"phone", JsonUtil::toStd(draft.phoneKey)}};
        map[JsonUtil::toStd(draft.phoneKey)]
            = DraftHearing(draft.phoneKey, draft.step, basicInfo, Json::object(), draft.updatedAt).toJson();
    }
    return QByteArray::fromStdString(JsonUtil::dump(map));
}

QString loadedMessage(const QString &stepLabel)
{
    return u"一時保存データを読込みました（保存時の再開位置: "_s + stepLabel + u"）。基本情報から修正できます。"_s;
}

// True when the basic information page has been built; until then the
// resume leads nowhere.
bool basicInfoPageExists()
{
    HearingFormData record;
    // The page is built only to see whether there is one; the unique_ptr destroys it again on
    // return, before the record it was made from.
    std::unique_ptr<QWidget> page(InterviewRouter::basicInfo(record));
    return page != nullptr;
}

} // namespace

// The private helpers carry the steps that the telephone resume tests share: opening the dialog,
// submitting digits, and checking an error dialog with the message that follows it.
class TestHomeScreen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void resumeCardFollowsTheMachineDraft_data();
    void resumeCardFollowsTheMachineDraft();
    void newInterviewOpensTheLifestylePageAndReloadsOnReturn();
    void cardReloadsWheneverHomeIsShownAgain();
    void oneMatchOpensBasicInformation_data();
    void oneMatchOpensBasicInformation();
    void wrongNumberOfDigits_data();
    void wrongNumberOfDigits();
    void cancelledPhoneDialogDoesNothing_data();
    void cancelledPhoneDialogDoesNothing();
    void noMatch();
    void severalMatchesOfferAChoiceNewestFirst();
    void closingTheChoiceIsNoMatch_data();
    void closingTheChoiceIsNoMatch();
    void unreadableDraftStore();
    void draftWithMistypedSection();
    void savedAnswersOpenTheList();
    void cardReloadsWhenTheWindowIsActivatedAgain();
    void insideAHostWindowNothingIsReadBeforeItShows();

private:
    // Looked up afresh on each call, as the first page of the stack. It is null if that page is
    // not a HomeScreen, which layout() checks.
    HomeScreen *home() const;
    NavigationStack *stack() const { return m_fixture->app().navigationStack(); }
    // Opens the resume dialog and types `text` into its field.
    AppDialog *openPhoneDialog(const QString &text);
    void submitDigits(const QString &text);
    void expectErrorThenSnack(const QString &dialogText, const QString &snackText);

    // Holds the view and the store for one test, so nothing stored by a test is seen by the next.
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestHomeScreen::initTestCase()
{
    // Nothing here may reach the user's real preferences.
    QStandardPaths::setTestModeEnabled(true);
}

void TestHomeScreen::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

// The fixture is dropped here and not left to the next init(), where the assignment would build
// the new one while the old one still existed.
void TestHomeScreen::cleanup()
{
    m_fixture.reset();
}

HomeScreen *TestHomeScreen::home() const
{
    return qobject_cast<HomeScreen *>(stack()->firstPage());
}

// Returns null when a step fails, because QVERIFY can only be used in a function returning void;
// callers have to check the pointer. The field must already have the focus, so that a user can
// type without clicking it first.
AppDialog *TestHomeScreen::openPhoneDialog(const QString &text)
{
    QTest::mouseClick(home()->findChild<QPushButton *>(u"resumeByPhoneButton"_s), Qt::LeftButton);
    AppDialog *dialog = waitForDialog(&m_fixture->app(), u"続きから入力"_s);
    if (!dialog)
        return nullptr;
    auto *input = dialog->findChild<QLineEdit *>(u"phoneLast4Input"_s);
    if (!input || !input->hasFocus())
        return nullptr;
    typeText(input, text);
    return dialog;
}

void TestHomeScreen::submitDigits(const QString &text)
{
    AppDialog *dialog = openPhoneDialog(text);
    QVERIFY(dialog);
    QVERIFY(answer(dialog, u"再開"_s));
}

// An empty snackText means that no message may follow the dialog. In both cases the user must
// still be on the home page at the end, hence the depth of 1.
void TestHomeScreen::expectErrorThenSnack(const QString &dialogText, const QString &snackText)
{
    AppDialog *error = waitForDialog(&m_fixture->app(), u"入力エラー"_s);
    QVERIFY(error);
    QCOMPARE(dialogMessage(error), dialogText);
    QCOMPARE(dialogButtonTexts(error), QStringList{u"OK"_s});
    // The message follows only once the dialog has been closed.
    QVERIFY(snackTexts(home()).isEmpty());
    QVERIFY(answer(error, u"OK"_s));
    if (snackText.isEmpty()) {
        // Lets pending events run first, so that a message shown a moment late would still be
        // caught.
        flushEvents();
        QVERIFY(snackTexts(home()).isEmpty());
    } else {
        QVERIFY(waitForSnack(home(), snackText));
    }
    QCOMPARE(stack()->depth(), 1);
}

void TestHomeScreen::layout()
{
    QCOMPARE(m_fixture->app().windowTitle(), u"ポラニカアプリ"_s);
    QVERIFY(home());
    QVERIFY(!home()->appBar());
    QCOMPARE(home()->findChild<QLabel *>(u"homeHeading"_s)->text(), u"ソラミネ"_s);
    const auto *house = home()->findChild<QLabel *>(u"homeHouseIcon"_s);
    // The size is taken independently of the pixel ratio, so the check also holds on a scaled
    // display.
    QCOMPARE(house->pixmap().deviceIndependentSize().toSize(), QSize(96, 96));
    QCOMPARE(house->accessibleName(), u"住まい"_s);

    // Top to bottom, as the user reads them.
    const QStringList order{u"homeHeading"_s,           u"homeHouseIcon"_s,        u"homeLead"_s,
                            u"startInterviewButton"_s,  u"resumeByPhoneButton"_s, u"openSavedAnswersButton"_s,
                            u"homeNote"_s};
    // Starting at -1 lets the first widget stand at y = 0. A widget at 20 with a height of 30 ends
    // at 49, so the next one must start at 50 or lower down the page; touching is allowed,
    // overlapping is not.
    int previousBottom = -1;
    for (const QString &name : order) {
        const auto *widget = home()->findChild<QWidget *>(name);
        QVERIFY2(widget && widget->isVisible(), qPrintable(name));
        const int top = widget->mapTo(home(), QPoint(0, 0)).y();
        QVERIFY2(top > previousBottom, qPrintable(name));
        previousBottom = top + widget->height() - 1;
    }
    const auto *note = home()->findChild<QLabel *>(u"homeNote"_s);
    QCOMPARE(plainText(note), u"名前や電話番号を入れる前でも、この端末に途中の回答を保存できます。\n"
                              u"電話番号を入力したあとの一時保存は、下4桁でも再開できます。"_s);
    // Full-width bars inside the page margins of 20, in a column of at most
    // 760 in the middle of a wide window.
    const auto *start = home()->findChild<QPushButton *>(u"startInterviewButton"_s);
    // With a viewport of 1000 the button is min(960, 760) = 760 wide and starts at 120. With 600
    // it is 560 wide and starts at the margin of 20.
    const int viewport = home()->scrollArea()->viewport()->width();
    QCOMPARE(start->width(), qMin(viewport - 40, PageScaffold::kMaxColumnWidth));
    QCOMPARE(start->mapTo(home()->scrollArea()->viewport(), QPoint(0, 0)).x(), (viewport - start->width()) / 2);
    QCOMPARE(start->text(), u"家づくりの希望を整理する"_s);
}

// The three states of the card: nothing stored, a readable draft, and text that cannot be read.
// The last must show the card too, with a reload button in place of the resume button.
void TestHomeScreen::resumeCardFollowsTheMachineDraft_data()
{
    QTest::addColumn<bool>("draft");
    QTest::addColumn<QByteArray>("storedText");
    QTest::addColumn<bool>("failed");
    QTest::newRow("none") << false << QByteArray() << false;
    QTest::newRow("draft") << true << QByteArray() << false;
    QTest::newRow("unreadable") << false << QByteArray("not json") << true;
}

void TestHomeScreen::resumeCardFollowsTheMachineDraft()
{
    QFETCH(bool, draft);
    QFETCH(QByteArray, storedText);
    QFETCH(bool, failed);
    if (draft) {
        HearingFormData record;
        record.lifestyleReflection.started = true;
        LifestyleDraftStore::save(record, u"lifestyle"_s);
        // The save has to reach the store before the rebuild below, or the new card could load too
        // early and find nothing.
        LifestyleDraftStore::waitForPendingWrites();
    } else if (!storedText.isEmpty()) {
        // Written straight to the store, since LifestyleDraftStore::save() takes a record and
        // could not produce this text.
        m_fixture->store().setValue(kLifestyleKey, storedText);
    }

    // Every rebuild of the page makes a new card, which loads again.
    LifestyleResumeCard *before = home()->resumeCard();
    home()->rebuild();
    LifestyleResumeCard *card = home()->resumeCard();
    QVERIFY(card != before);
    // Connecting after the rebuild is early enough because the card reports its load later, from
    // the event loop; the spy then waits for that signal.
    QSignalSpy loaded(card, &LifestyleResumeCard::reloaded);
    QVERIFY(loaded.wait());

    QCOMPARE(card->isVisible(), draft || failed);
    QCOMPARE(card->loadFailed(), failed);
    QCOMPARE(card->findChild<QPushButton *>(u"lifestyleResumeButton"_s) != nullptr, draft);
    QCOMPARE(card->findChild<QPushButton *>(u"lifestyleResumeReloadButton"_s) != nullptr, failed);
    // It stands between the start button and the telephone resume.
    const auto *start = home()->findChild<QPushButton *>(u"startInterviewButton"_s);
    const auto *byPhone = home()->findChild<QPushButton *>(u"resumeByPhoneButton"_s);
    // A hidden card must take no room and a visible one must add nothing but its own height: with
    // a card 100 high the gap is 112, otherwise 12.
    const int gap = byPhone->y() - (start->y() + start->height());
    QCOMPARE(gap, draft || failed ? 12 + card->height() : 12);
}

void TestHomeScreen::newInterviewOpensTheLifestylePageAndReloadsOnReturn()
{
    // Remembered only to be compared: returning home rebuilds the page, and a different card shows
    // that this has happened.
    LifestyleResumeCard *before = home()->resumeCard();
    QTest::mouseClick(home()->findChild<QPushButton *>(u"startInterviewButton"_s), Qt::LeftButton);
    QCOMPARE(stack()->depth(), 2);
    QWidget *lifestyle = stack()->topPage();
    QCOMPARE(lifestyle->objectName(), u"lifestyleIntroScreen"_s);

    // A draft kept meanwhile shows on the rebuilt page.
    HearingFormData record;
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.opening = u"週末に庭でバーベキュー"_s;
    LifestyleDraftStore::save(record, u"lifestyle"_s);
    LifestyleDraftStore::waitForPendingWrites();

    stack()->closeTop();
    QVERIFY(QTest::qWaitFor([&] { return home()->resumeCard() != before; }));
    LifestyleResumeCard *after = home()->resumeCard();
    // The new card appears only when its load has finished, so its visibility is waited for before
    // the draft is examined.
    QVERIFY(QTest::qWaitFor([after] { return after->isVisible(); }));
    QVERIFY(after->draft().has_value());
    QVERIFY(after->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
}

// The store changes while other pages lie on top of home. The card must then replace the draft it
// had already loaded, not merely fill itself when empty.
void TestHomeScreen::cardReloadsWheneverHomeIsShownAgain()
{
    HearingFormData first;
    first.customerName = u"佐藤 花子"_s;
    first.lifestyleReflection.started = true;
    LifestyleDraftStore::save(first, u"lifestyle"_s);
    LifestyleDraftStore::waitForPendingWrites();
    home()->rebuild();
    // The first draft must really be on the card before the second is saved; otherwise the check
    // at the end would prove no replacement.
    QVERIFY(QTest::qWaitFor([this] { return home()->resumeCard()->draft().has_value(); }));

    // A resumed interview, whose pages replace the machine's draft.
    auto second = std::make_shared<HearingFormData>();
    second->customerName = u"山田 太郎"_s;
    second->lifestyleReflection.started = true;
    QWidget *page = InterviewRouter::basicInfo(*second);
    InterviewRouter::adoptRecord(page, second);
    stack()->push(page);
    LifestyleDraftStore::save(*second, u"basic_info"_s);
    LifestyleDraftStore::waitForPendingWrites();

    // Back home, the card offers what is stored now, not what it loaded before.
    stack()->closeToFirst();
    // The name is compared because has_value() alone would already be true for the first draft.
    QVERIFY(QTest::qWaitFor([this] {
        const auto draft = home()->resumeCard()->draft();
        return draft && draft->record().customerName == u"山田 太郎"_s;
    }));
}

// The typed text is reduced to its digits before the search: full-width digits count as ASCII
// ones, and hyphens and spaces are dropped, so "56-78" finds 09012345678. Each row also pairs a
// stored step with the label in the message; an unknown or empty step gives 入力途中 and does not stop
// the resume.
void TestHomeScreen::oneMatchOpensBasicInformation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("label");
    QTest::newRow("ascii") << u"5678"_s << u"basic_info"_s << u"基本情報"_s;
    QTest::newRow("full-width") << u"５６７８"_s << u"plan_overview"_s << u"計画概要"_s;
    QTest::newRow("hyphen between") << u"56-78"_s << u"land_search"_s << u"土地探し希望"_s;
    QTest::newRow("spaces around") << u"  5678 "_s << u"land_condition"_s << u"土地条件"_s;
    QTest::newRow("wish pages") << u"5678"_s << u"hearing_request"_s << u"ポラニカ"_s;
    QTest::newRow("confirmation") << u"5678"_s << u"confirmation"_s << u"仮確認"_s;
    QTest::newRow("unknown step") << u"5678"_s << u"somewhere"_s << u"入力途中"_s;
    QTest::newRow("empty step") << u"5678"_s << QString() << u"入力途中"_s;
}

void TestHomeScreen::oneMatchOpensBasicInformation()
{
    QFETCH(QString, typed);
    QFETCH(QString, step);
    QFETCH(QString, label);
    // The second draft ends in 1111 and must be left out. If it matched as well, a choice dialog
    // would open.
    m_fixture->store().setValue(kDraftsKey, draftsJson({{u"09012345678"_s, step, u"山田 太郎"_s,
                                               LocalDateTime(QDate(2025, 2, 3), 9, 5)},
                                              {u"09012341111"_s, u"basic_info"_s, u"別の人"_s,
                                               LocalDateTime(QDate(2025, 2, 4), 9, 5)}}));
    const QByteArray stored = m_fixture->store().value(kDraftsKey).value();

    submitDigits(typed);
    QVERIFY(waitForSnack(home(), loadedMessage(label)));
    // One match: no choice asked.
    QVERIFY(!openDialog(&m_fixture->app()));
    if (basicInfoPageExists()) {
        QCOMPARE(stack()->depth(), 2);
        // Compares the class name as text, so the header of that page is not needed here.
        QCOMPARE(stack()->topPage()->metaObject()->className(), "BasicInfoScreen");
    } else {
        QCOMPARE(stack()->depth(), 1);
    }
    // Resuming only reads: the stored draft stays, byte for byte, and can be resumed again.
    QCOMPARE(m_fixture->store().value(kDraftsKey).value(), stored);
}

// The count is taken over the digits alone, so "abcd" is as wrong as an empty field, and five
// full-width digits are five and not cut to four.
void TestHomeScreen::wrongNumberOfDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("three") << u"567"_s;
    QTest::newRow("five") << u"56789"_s;
    QTest::newRow("five full-width") << u"１２３４５"_s;
    QTest::newRow("no digits") << u"abcd"_s;
    QTest::newRow("empty") << QString();
}

void TestHomeScreen::wrongNumberOfDigits()
{
    QFETCH(QString, typed);
    // Nothing may be read: a read would fail and say so.
    m_fixture->store().setFailReads(true);

    submitDigits(typed);
    expectErrorThenSnack(kWrongDigits, kWrongDigits);
}

void TestHomeScreen::cancelledPhoneDialogDoesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << u"button"_s;
    QTest::newRow("tap outside") << u"outside"_s;
    QTest::newRow("escape") << u"escape"_s;
}

// A draft that ends in the typed digits is stored on purpose. If one of these ways of closing
// counted as a submit, the resume would go ahead and show a message or a page.
void TestHomeScreen::cancelledPhoneDialogDoesNothing()
{
    QFETCH(QString, how);
    m_fixture->store().setValue(kDraftsKey, draftsJson({{u"5678"_s, u"basic_info"_s, u"山田"_s, LocalDateTime()}}));

    AppDialog *dialog = openPhoneDialog(u"5678"_s);
    QVERIFY(dialog);
    if (how == u"button") {
        QVERIFY(answer(dialog, u"キャンセル"_s));
    } else if (how == u"outside") {
        clickOutside(dialog);
    } else {
        QTest::keyClick(dialog->findChild<QLineEdit *>(u"phoneLast4Input"_s), Qt::Key_Escape);
    }
    QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }));
    // Anything the closed dialog might still set off gets its turn before the checks that nothing
    // happened.
    flushEvents();
    QVERIFY(!openDialog(&m_fixture->app()));
    QVERIFY(snackTexts(home()).isEmpty());
    QCOMPARE(stack()->depth(), 1);
}

// One key has four other last digits. The other, 678, is a tail of the typed 5678 but too short to
// be compared.
void TestHomeScreen::noMatch()
{
    m_fixture->store().setValue(kDraftsKey, draftsJson({{u"09012341234"_s, u"basic_info"_s, u"山田"_s, LocalDateTime()},
                                              // A stored key shorter than four digits never matches.
                                              {u"678"_s, u"basic_info"_s, u"短い"_s, LocalDateTime()}}));
    // Enter in the field submits as the button does.
    AppDialog *dialog = openPhoneDialog(u"5678"_s);
    QVERIFY(dialog);
    QTest::keyClick(dialog->findChild<QLineEdit *>(u"phoneLast4Input"_s), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }));
    expectErrorThenSnack(kNoMatchDialog, kNoMatchSnack);
}

// Three drafts are stored and two end in 5678. The third is the newest of all, so its absence
// shows that the number decides which drafts are offered and the date only their order.
void TestHomeScreen::severalMatchesOfferAChoiceNewestFirst()
{
    m_fixture->store().setValue(kDraftsKey,
                      draftsJson({{u"09011115678"_s, u"plan_overview"_s, u"　"_s,
                                   LocalDateTime(QDate(2025, 2, 3), 9, 5)},
                                  {u"0312345678"_s, u"confirmation"_s, u" 佐藤 花子 "_s,
                                   LocalDateTime(QDate(2025, 11, 20), 17, 45)},
                                  {u"09099999999"_s, u"basic_info"_s, u"別の番号"_s,
                                   LocalDateTime(QDate(2025, 12, 1), 0, 0)}}));
    submitDigits(u"5678"_s);

    AppDialog *choice = waitForDialog(&m_fixture->app(), u"候補を選択"_s);
    QVERIFY(choice);
    QCOMPARE(choice->width(), 420);
    QCOMPARE(dialogButtonTexts(choice), QStringList{u"キャンセル"_s});
    const QList<ListTile *> entries = choice->findChildren<ListTile *>();
    QCOMPARE(entries.size(), 2);
    // Spaces around a name are trimmed and the one inside is kept. The other draft's name is a
    // single full-width space, which trims to nothing and is shown as お名前未入力.
    QCOMPARE(entries.at(0)->title(), u"佐藤 花子"_s);
    QCOMPARE(entries.at(0)->subtitle(), u"電話番号: 0312345678 / 再開位置: 仮確認 / 更新: 2025/11/20 17:45"_s);
    QCOMPARE(entries.at(1)->title(), u"お名前未入力"_s);
    // Month and day are written without leading zeros, hours and minutes with them: 2025/2/3
    // 09:05.
    QCOMPARE(entries.at(1)->subtitle(), u"電話番号: 09011115678 / 再開位置: 計画概要 / 更新: 2025/2/3 09:05"_s);
    QVERIFY(entries.at(0)->mapTo(choice, QPoint()).y() < entries.at(1)->mapTo(choice, QPoint()).y());

    // The second entry is clicked, not the first, so the step label in the message proves that the
    // choice was followed.
    QTest::mouseClick(entries.at(1), Qt::LeftButton);
    QVERIFY(waitForSnack(home(), loadedMessage(u"計画概要"_s)));
    QVERIFY(!openDialog(&m_fixture->app()));
}

void TestHomeScreen::closingTheChoiceIsNoMatch_data()
{
    QTest::addColumn<bool>("tapOutside");
    QTest::newRow("cancel") << false;
    QTest::newRow("tap outside") << true;
}

// Unlike cancelling the telephone dialog, which ends silently, closing the choice is answered like
// a search without a match: the error dialog first, then the message.
void TestHomeScreen::closingTheChoiceIsNoMatch()
{
    QFETCH(bool, tapOutside);
    m_fixture->store().setValue(kDraftsKey, draftsJson({{u"09011115678"_s, u"basic_info"_s, u"山田"_s, LocalDateTime()},
                                              {u"0312345678"_s, u"basic_info"_s, u"佐藤"_s, LocalDateTime()}}));
    submitDigits(u"5678"_s);
    AppDialog *choice = waitForDialog(&m_fixture->app(), u"候補を選択"_s);
    QVERIFY(choice);
    if (tapOutside)
        clickOutside(choice);
    else
        QVERIFY(answer(choice, u"キャンセル"_s));
    expectErrorThenSnack(kNoMatchDialog, kNoMatchSnack);
}

// The text is valid JSON, but the value under the number is 42 and not a draft. The error is shown
// without a following message, and the stored text must stay as it was, since it may still be of
// use.
void TestHomeScreen::unreadableDraftStore()
{
    m_fixture->store().setValue(kDraftsKey, "{\"09012345678\": 42}");
    submitDigits(u"5678"_s);
    expectErrorThenSnack(kUnreadable, QString());
    QCOMPARE(m_fixture->store().text(kDraftsKey), u"{\"09012345678\": 42}"_s);
}

// customerName is a number here, so the fault shows only when the form record is rebuilt from the
// draft. The user must get the same message as for an unreadable store, and home must stay on top.
void TestHomeScreen::draftWithMistypedSection()
{
    // The stored value reads as a draft, but its record cannot be rebuilt.
    m_fixture->store().setValue(kDraftsKey, R"({"09012345678":{"phoneKey":"09012345678","step":"basic_info",)"
                                  R"("basicInfo":{"customerName":5},"planOverview":{},)"
                                  R"("updatedAt":"2025-02-03T09:05:00.000"}})");
    submitDigits(u"5678"_s);
    expectErrorThenSnack(kUnreadable, QString());
}

void TestHomeScreen::savedAnswersOpenTheList()
{
    QTest::mouseClick(home()->findChild<QPushButton *>(u"openSavedAnswersButton"_s), Qt::LeftButton);
    QCOMPARE(stack()->depth(), 2);
    QCOMPARE(stack()->topPage()->objectName(), u"savedHearingsListScreen"_s);
}

// Activation is simulated with setActiveWindow(), first the fixture's window and then none. The
// first half expects a reload after the store has changed, the second half no read at all when it
// has not.
void TestHomeScreen::cardReloadsWhenTheWindowIsActivatedAgain()
{
    QApplication::setActiveWindow(&m_fixture->app());
    flushEvents();
    // Makes sure the card starts without a draft, so the one found later must come from the
    // reload.
    QVERIFY(!home()->resumeCard()->draft().has_value());
    QApplication::setActiveWindow(nullptr);
    // Another copy of the program keeps a draft meanwhile.
    HearingFormData other;
    other.customerName = u"佐藤 花子"_s;
    other.lifestyleReflection.started = true;
    LifestyleDraftStore::save(other, u"lifestyle"_s);
    LifestyleDraftStore::waitForPendingWrites();
    QApplication::setActiveWindow(&m_fixture->app());
    QVERIFY(QTest::qWaitFor([this] { return home()->resumeCard()->draft().has_value(); }));

    // Back again with nothing changed: nothing is read.
    LifestyleDraftStore::waitForPendingWrites();
    flushEvents();
    const int readsBefore = m_fixture->store().readCount();
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&m_fixture->app());
    flushEvents();
    // Work started by the activation is completed as well, so that a read still queued could not
    // escape the comparison.
    LifestyleDraftStore::waitForPendingWrites();
    QCOMPARE(m_fixture->store().readCount(), readsBefore);
}

// The macro needs only the class declaration, so a test can still be defined below it.
QTEST_MAIN(TestHomeScreen)

// As the host starts it: the window, made with the system's font before the
// application exists, holds the view while it is hidden.
void TestHomeScreen::insideAHostWindowNothingIsReadBeforeItShows()
{
    HearingFormData record;
    record.lifestyleReflection.started = true;
    LifestyleDraftStore::save(record, u"lifestyle"_s);
    LifestyleDraftStore::waitForPendingWrites();
    // The baseline includes the reads already made by the fixture's own view, which works on the
    // same store.
    const int readsBefore = m_fixture->store().readCount();

    const QFont applicationFont = QApplication::font();
    // The application font is swapped only while the window and the view are being constructed,
    // and restored before anything is drawn. The checks on Noto Sans JP below then show that
    // DejaVu Sans has not been passed down to the page.
    QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
    auto window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    // Declared after the window, the view is destroyed first and takes itself off its parent's
    // list of children. In the opposite order the window would delete an object that lives on the
    // stack.
    PolanicaApp view(QString::fromUtf8(POLANICA_TEST_ASSETS_DIR), window.get());
    QApplication::setFont(applicationFont);
    // No layout manages the view inside the window, so it is given the window's size by hand.
    view.resize(window->size());
    auto *page = qobject_cast<HomeScreen *>(view.navigationStack()->firstPage());
    QVERIFY(page);

    // Drawn while hidden, as the host draws its first frame: no store is read.
    const QPixmap firstFrame = window->grab();
    Q_UNUSED(firstFrame);
    // A read caused by the drawing could still be under way, and its answer could be a posted
    // event. Both are carried out before the count is compared.
    LifestyleDraftStore::waitForPendingWrites();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_fixture->store().readCount(), readsBefore);
    // isVisible() would be false here whatever the card's state, because the window is hidden.
    // isVisibleTo(page) asks whether the card would appear if the page were shown.
    QVERIFY(!page->resumeCard()->isVisibleTo(page));

    // Every page inherits the application's font, not the window's.
    QCOMPARE(page->scrollArea()->font().families().value(0), u"Noto Sans JP"_s);
    QCOMPARE(page->findChild<QPushButton *>(u"startInterviewButton"_s)->font().families().value(0),
             u"Noto Sans JP"_s);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Showing the window is what starts the load. The draft saved at the beginning must now be
    // read and the card must appear with its resume button.
    QTRY_VERIFY(page->resumeCard()->isVisible());
    QVERIFY(m_fixture->store().readCount() > readsBefore);
    QVERIFY(page->resumeCard()->findChild<QPushButton *>(u"lifestyleResumeButton"_s));
}

#include "tst_home_screen.moc"
