#include "desktop/draft_save_pdf_prompt.h"
#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/draft_save_flow.h"
#include "services/draft_save_action.h"
#include "services/file_dialog_service.h"
#include "services/file_opener.h"
#include "services/lifestyle_draft_store.h"
#include "support/gui_fixture.h"
#include "widgets/navigation_stack.h"
#include "widgets/page_scaffold.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace GuiTest;

namespace {

// The tests read this key back from the store. It has to match the key the save writes, or the
// checks that nothing was stored would pass without proving anything.
const QString kDraftsKey = u"hearing_drafts_by_phone_v1"_s;
const QString kPromptTitle = u"一時保存しました"_s;
const QString kByPhone = u"電話番号の下4桁で再開できます"_s;
const QString kOnThisMachine = u"この端末の下書きから再開できます"_s;
const QString kSaved = u"PDFを保存しました"_s;
const QString kCancelled = u"PDF保存をキャンセルしました"_s;
const QString kExportFailed = u"PDFを保存できませんでした"_s;
const QString kPhoneNeeded = u"電話番号を入力すると一時保存できます（再開は下4桁）"_s;
const QString kReadFailed = u"一時保存の回答を読み込めませんでした。既存の内容を守るため、保存を中止しました。"_s;
const QString kSaveFailed = u"一時保存できませんでした。入力内容を残したまま、もう一度お試しください。"_s;

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around each test function and each
// data row, and a slot ending in _data fills the table for its namesake.
class TestDraftSaveFlow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // DraftSavePdfPrompt
    void promptAsksAndCannotBeDismissed();
    void skippingTellsHowToResume_data();
    void skippingTellsHowToResume();
    void exportOutcomes_data();
    void exportOutcomes();
    void closedPageHearsNothing();

    // DraftSaveFlow
    void savedDraftGoesHome_data();
    void savedDraftGoesHome();
    void nothingSavedStays();
    void failedSaveStays_data();
    void failedSaveStays();
    void closedPageStopsSilently();
    void secondPressWhileSavingIsIgnored();

private:
    NavigationStack *stack() const { return m_fixture->stack(); }
    // An input page on top of the home screen.
    QWidget *pushPage();
    // Finds the dialog by its title, so a dialog with another title does not satisfy the wait.
    AppDialog *waitForPrompt() { return waitForDialog(&m_fixture->app(), kPromptTitle); }

    std::unique_ptr<GuiFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    HearingFormData m_record;
};

void TestDraftSaveFlow::initTestCase()
{
    // Sends QStandardPaths to test locations, so the run does not touch the user's own application
    // data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestDraftSaveFlow::init()
{
    // A fixed time instead of the current one keeps the runs repeatable.
    m_fixture = std::make_unique<GuiFixture>(LocalDateTime(QDate(2025, 2, 3), 9, 5));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    // The test object lives through the whole run and several tests change the phone or the
    // lifestyle answers, so the record has to start fresh each time.
    m_record = HearingFormData();
    m_record.customerName = u"山田 太郎"_s;
    m_record.phone = u"090-1234-5678"_s;
}

void TestDraftSaveFlow::cleanup()
{
    // The fixture goes before the folder, so nothing in the app outlives the directory its files
    // are in.
    m_fixture.reset();
    m_dir.reset();
}

// The home screen counts as depth 1, so one call gives depth 2 and two calls give depth 3.
QWidget *TestDraftSaveFlow::pushPage()
{
    auto *page = new PageScaffold(u"入力"_s);
    stack()->push(page);
    return page;
}

void TestDraftSaveFlow::promptAsksAndCannotBeDismissed()
{
    QWidget *page = pushPage();
    std::optional<bool> completed;
    DraftSavePdfPrompt::showAfterDraftSave(page, m_record, [&](bool value) { completed = value; });

    AppDialog *prompt = waitForPrompt();
    QVERIFY(prompt);
    QCOMPARE(dialogMessage(prompt), u"回答をまとめたPDFを保存しますか？"_s);
    QCOMPARE(dialogButtonTexts(prompt), (QStringList{u"出力しない"_s, u"PDFを保存する"_s}));

    // Tries both usual ways of dismissing a dialog. The flush lets a close that was merely queued
    // take effect before the visibility check.
    clickOutside(prompt);
    QTest::keyClick(prompt, Qt::Key_Escape);
    flushEvents();
    QVERIFY(prompt->isVisible());
    QVERIFY(!completed);

    QVERIFY(answer(prompt, u"出力しない"_s));
    // The callback writes to a local variable by reference, so the test has to wait for it before
    // returning. Declining the PDF still reports true, because the draft itself is saved.
    QVERIFY(QTest::qWaitFor([&] { return completed.has_value(); }));
    QVERIFY(*completed);
}

void TestDraftSaveFlow::skippingTellsHowToResume_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");
    QTest::newRow("telephone number") << u"090-1234-5678"_s << kByPhone;
    // The hint follows the field as typed, not its digits.
    QTest::newRow("no digits") << u"なし"_s << kByPhone;
    // Holds a full-width space between two ordinary ones, so a phone field of mixed blanks counts
    // as empty.
    QTest::newRow("only spaces") << u" 　 "_s << kOnThisMachine;
    QTest::newRow("empty") << QString() << kOnThisMachine;
}

void TestDraftSaveFlow::skippingTellsHowToResume()
{
    QFETCH(QString, phone);
    QFETCH(QString, message);
    m_record.phone = phone;
    QWidget *page = pushPage();
    std::optional<bool> completed;
    DraftSavePdfPrompt::showAfterDraftSave(page, m_record, [&](bool value) { completed = value; });

    AppDialog *prompt = waitForPrompt();
    QVERIFY(prompt);
    QVERIFY(answer(prompt, u"出力しない"_s));
    QVERIFY(QTest::qWaitFor([&] { return completed.has_value(); }));
    QVERIFY(*completed);
    QCOMPARE(snackTexts(page), QStringList{message});
    // Declining must not bring up the file dialog at all.
    QVERIFY(m_fixture->dialogs().requests().isEmpty());
}

void TestDraftSaveFlow::exportOutcomes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("completed");
    QTest::newRow("written") << u"answers.pdf"_s << kSaved << true;
    QTest::newRow("cancelled") << QString() << kCancelled << true;
    // The temporary folder exists but this subfolder is not created, so the write fails. It is the
    // one outcome that reports false; cancelling counts as completed.
    QTest::newRow("not writable") << u"missing-folder/answers.pdf"_s << kExportFailed << false;
}

void TestDraftSaveFlow::exportOutcomes()
{
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    QFETCH(bool, completed);
    const QString path = fileName.isEmpty() ? QString() : m_dir->filePath(fileName);
    // An empty file name in the table becomes nullopt, which plays a user who cancels the file
    // dialog.
    m_fixture->dialogs().answerWith(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    QWidget *page = pushPage();
    std::optional<bool> result;
    DraftSavePdfPrompt::showAfterDraftSave(page, m_record, [&](bool value) { result = value; });

    AppDialog *prompt = waitForPrompt();
    QVERIFY(prompt);
    QVERIFY(answer(prompt, u"PDFを保存する"_s));
    // Creating a PDF can take longer than the five seconds qWaitFor allows by default.
    QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 30'000));
    QCOMPARE(*result, completed);
    QCOMPARE(snackTexts(page), QStringList{message});
    QCOMPARE(m_fixture->dialogs().requests().size(), 1);
    // The file name carries the customer's name.
    QVERIFY(m_fixture->dialogs().requests().front().suggestedName.contains(u"山田"_s));
    // Derived from the expected message, so a written file must both exist and be opened. For the
    // cancelled row the path is empty and QFileInfo::exists gives false.
    const bool written = message == kSaved;
    QCOMPARE(QFileInfo::exists(path), written);
    QCOMPARE(m_fixture->opener().opened(), written ? QStringList{path} : QStringList());
}

void TestDraftSaveFlow::closedPageHearsNothing()
{
    QWidget *page = pushPage();
    bool called = false;
    DraftSavePdfPrompt::showAfterDraftSave(page, m_record, [&](bool) { called = true; });
    AppDialog *prompt = waitForPrompt();
    QVERIFY(prompt);

    // The page goes away while its prompt is still open. The answer must then neither run the
    // callback nor put a snack on the home screen.
    stack()->closeTop();
    QVERIFY(answer(prompt, u"出力しない"_s));
    flushEvents();
    QVERIFY(!called);
    QVERIFY(snackTexts(stack()->firstPage()).isEmpty());
}

void TestDraftSaveFlow::savedDraftGoesHome_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("lifestyleStarted");
    QTest::addColumn<QString>("answerText");
    QTest::addColumn<QString>("message");
    QTest::newRow("by phone, no PDF") << u"090-1234-5678"_s << false << u"出力しない"_s << kByPhone;
    // An empty phone is enough for a save once the lifestyle part has been started, but nothing
    // may then appear under the phone drafts key.
    QTest::newRow("machine draft, no PDF") << QString() << true << u"出力しない"_s << kOnThisMachine;
    // Cancelling the save dialog still returns to the home screen.
    QTest::newRow("PDF cancelled") << u"090-1234-5678"_s << false << u"PDFを保存する"_s << kCancelled;
}

void TestDraftSaveFlow::savedDraftGoesHome()
{
    QFETCH(QString, phone);
    QFETCH(bool, lifestyleStarted);
    QFETCH(QString, answerText);
    QFETCH(QString, message);
    m_record.phone = phone;
    m_record.lifestyleReflection.started = lifestyleStarted;
    // Two pages above home show that the flow returns all the way, from depth 3 to 1, and does not
    // merely close the top page.
    pushPage();
    QWidget *page = pushPage();
    QCOMPARE(stack()->depth(), 3);

    DraftSaveFlow::saveAndGoHome(page, m_record, u"plan_overview"_s);
    AppDialog *prompt = waitForPrompt();
    QVERIFY(prompt);
    QCOMPARE(stack()->depth(), 3);
    QVERIFY(answer(prompt, answerText));
    QVERIFY(QTest::qWaitFor([this] { return stack()->depth() == 1; }, 30'000));
    // The pages above home are closed by now, so the message has to appear on the home page.
    QVERIFY(waitForSnack(stack()->firstPage(), message));
    QCOMPARE(m_fixture->store().value(kDraftsKey).has_value(), !phone.isEmpty());
}

void TestDraftSaveFlow::nothingSavedStays()
{
    // Not empty, yet without digits, so no draft can be filed by phone. The user is told what is
    // needed and stays on the page, with no prompt.
    m_record.phone = u"---"_s;
    QWidget *page = pushPage();
    DraftSaveFlow::saveAndGoHome(page, m_record, u"basic_info"_s);
    QVERIFY(waitForSnack(page, kPhoneNeeded));
    QCOMPARE(SnackBar::current(page)->durationMs(), 4000);
    QVERIFY(!openDialog(&m_fixture->app()));
    QCOMPARE(stack()->depth(), 2);
    QVERIFY(!m_fixture->store().value(kDraftsKey));
}

void TestDraftSaveFlow::failedSaveStays_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("message");
    QTest::newRow("unreadable drafts") << true << kReadFailed;
    QTest::newRow("write refused") << false << kSaveFailed;
}

void TestDraftSaveFlow::failedSaveStays()
{
    QFETCH(bool, unreadable);
    QFETCH(QString, message);
    if (unreadable)
        m_fixture->store().setValue(kDraftsKey, "[1, 2]");
    else
        m_fixture->store().setRefuseWrites(true);
    QWidget *page = pushPage();

    DraftSaveFlow::saveAndGoHome(page, m_record, u"confirmation"_s);
    QVERIFY(waitForSnack(page, message));
    QVERIFY(!openDialog(&m_fixture->app()));
    QCOMPARE(stack()->depth(), 2);
    // Unreadable drafts must stay byte for byte as they were, since overwriting them would lose
    // saved answers. A refused write leaves no value.
    QCOMPARE(m_fixture->store().value(kDraftsKey), unreadable ? std::optional<QByteArray>("[1, 2]") : std::nullopt);

    // The page can try again once the cause is gone.
    m_fixture->store().setValue(kDraftsKey, "{}");
    m_fixture->store().setRefuseWrites(false);
    // Uses the same page again, so a failed save must also clear whatever makes a second press be
    // ignored.
    DraftSaveFlow::saveAndGoHome(page, m_record, u"confirmation"_s);
    QVERIFY(waitForPrompt());
}

void TestDraftSaveFlow::closedPageStopsSilently()
{
    QWidget *page = pushPage();
    DraftSaveFlow::saveAndGoHome(page, m_record, u"basic_info"_s);
    // Closed before the test lets the event loop run, so a prompt or message that comes later has
    // no page to belong to.
    stack()->closeTop();
    flushEvents();
    QVERIFY(!openDialog(&m_fixture->app()));
    QVERIFY(snackTexts(stack()->firstPage()).isEmpty());
}

void TestDraftSaveFlow::secondPressWhileSavingIsIgnored()
{
    QWidget *page = pushPage();
    DraftSaveFlow::saveAndGoHome(page, m_record, u"basic_info"_s);
    DraftSaveFlow::saveAndGoHome(page, m_record, u"basic_info"_s);
    AppDialog *prompt = waitForPrompt();
    QVERIFY(prompt);
    // Gives a second dialog the chance to appear before the dialogs and writes are counted.
    // Without it the count of one could simply be too early.
    flushEvents();
    QCOMPARE(m_fixture->app().findChildren<AppDialog *>().size(), 1);
    QCOMPARE(m_fixture->store().writesOf(kDraftsKey).size(), 1);
    QVERIFY(answer(prompt, u"出力しない"_s));
    QVERIFY(QTest::qWaitFor([this] { return stack()->depth() == 1; }));
}

// Creates a full QApplication, which widgets need. The .moc include after it is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDraftSaveFlow)
#include "tst_draft_save_flow.moc"
