/*
 * Drives the basic information page as a user would and checks what reaches the screen, the
 * HearingFormData record and the draft store. A test fills the record, opens the page on it, works
 * the controls by object name, then leaves by next, save draft, the lifestyle card or back. Edits
 * stay on the page until one of the first three copies them into the record, so many tests compare
 * the record before and after that step. A new fixture per test or data row supplies the app, an
 * in-memory store and a settable clock that starts on 2025-03-07. The home page is at depth 1 of
 * the navigation stack, this page at 2, and whatever it opens at 3.
 */
#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "screens/interview_router.h"
#include "services/draft_hearing_storage.h"
#include "services/draft_save_action.h"
#include "services/lifestyle_draft_store.h"
#include "services/preferences_store.h"
#include "support/fake_clock.h"
#include "support/app_window.h"
#include "support/gui_fixture.h"
#include "support/gui_test_support.h"
#include "support/in_memory_preferences_store.h"
#include "utils/json.h"
#include "widgets/app_bar.h"
#include "widgets/app_dialog.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/expansion_tile.h"
#include "widgets/expansion_tile_header.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/outline_dropdown_field.h"
#include "widgets/snack_bar.h"
#include "widgets/text_controller.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The draft tests read and seed the store directly under this key. The value is a JSON object
// whose member names are the digits of a phone number: 090-1234-5678 is filed as 09012345678.
const QString kDraftsKey = u"hearing_drafts_by_phone_v1"_s;
// This note and the next stand in for the site field while a switch is on. Tests compare them
// letter for letter with what siteRow() returns.
const QString kSameNote = u"計画地は「現住所と同じ」として扱います"_s;
const QString kMissingNote = u"計画地は「なし」として扱います"_s;

using GuiTest::click;
using GuiTest::fieldText;
using GuiTest::pick;

// Takes the object name of the labeled field and gives the widget inside it that receives keys,
// focus and input method events: a QLineEdit for the single-line fields, a QPlainTextEdit for the
// family notes. Callers cast it when they need the widget's own text.
QWidget *editorOf(QWidget *page, const QString &name)
{
    return GuiTest::control(page, name);
}

// Gives the label on show, not the stored key: a record value of "2" reads as "2人" here, and an
// empty one as "選択してください".
QString shownChoice(QWidget *page, const QString &name)
{
    return GuiTest::fieldText(page, name);
}

// Typed by keys, as a keyboard layout that has the characters would send.
void typeInto(QWidget *page, const QString &name, const QString &text)
{
    QWidget *editor = editorOf(page, name);
    // By default a failed check here returns from this helper alone. The failure is recorded with
    // the field's name, and the calling test goes on with its next line.
    QVERIFY2(editor, qPrintable(name));
    editor->setFocus();
    GuiTest::typeKeys(editor, text);
}

// What the user sees in place of the site field: a note, or the field itself
// (given as "field:" and its text).
QString siteRow(QWidget *page)
{
    // Both widgets are looked up even though one at a time is on show, because the page swaps them
    // by visibility.
    auto *note = page->findChild<QLabel *>(u"basic-site-note"_s);
    auto *field = page->findChild<LabeledTextField *>(u"basic-site"_s);
    if (!note || !field)
        return u"<missing row>"_s;
    // Equal visibility means the swap went wrong, and it also holds while the page itself is
    // hidden, since a child of a hidden widget is not visible. The marker text matches no expected
    // row, so the comparison fails with a readable value.
    if (note->isVisible() == field->isVisible())
        return u"<both or neither shown>"_s;
    // The prefix keeps an empty field apart from a note: a cleared field gives "field:", a field
    // holding 横浜市 gives "field:横浜市".
    return note->isVisible() ? note->text() : u"field:"_s + field->controller()->text();
}

// A tile that cannot be found counts as unchecked, so false alone does not prove that the tile
// exists.
bool isChecked(QWidget *page, const QString &name)
{
    auto *tile = page->findChild<CheckboxListTile *>(name);
    return tile && tile->isChecked();
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, so the two must be renamed together. init() and cleanup() run around each
// test, and around each row of a table, so no row sees the record or store of another.
class TstBasicInfoScreen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fillsControlsFromRecord();
    void unknownStoredChoices_data();
    void unknownStoredChoices();
    void pickedChoicesAreStored();
    void switchRules_data();
    void switchRules();
    void bothSwitchesOnInRecord();
    void projectSiteOnNext_data();
    void projectSiteOnNext();
    void nextCopiesTrimmedValuesAndStampsToday();
    void entryDateFormat_data();
    void entryDateFormat();
    void telephoneFilter_data();
    void telephoneFilter();
    void postalCodeFilter_data();
    void postalCodeFilter();
    void inputMethodHints();
    void enterMovesOnExceptInNotes();
    void japaneseInputComposes();
    void leavingWithoutCopying_data();
    void leavingWithoutCopying();
    void draftWithNothingToStoreUnder();
    void draftSavedGoesHome();
    void draftWithUnreadableStoreStays();
    void lifestyleCardCopiesBeforeOpening();
    void homeResumeOpensBasicInformation();

private:
    BasicInfoScreen *open(HearingFormData &record);
    // These shortcuts reach through m_fixture and are valid only between init() and cleanup();
    // outside that span the pointer is null.
    NavigationStack *stack() const { return m_fixture->stack(); }
    InMemoryPreferencesStore *store() const { return &m_fixture->store(); }
    FakeClock *clock() const { return &m_fixture->clock(); }
    PolanicaApp *app() const { return &m_fixture->app(); }

    // Declared before m_record and so destroyed after it. cleanup() therefore resets it
    // explicitly, instead of leaving it to the destructor.
    std::unique_ptr<GuiFixture> m_fixture;
    // The page is given this record by reference and writes into it, so it has to outlive the
    // page.
    HearingFormData m_record;
};

void TstBasicInfoScreen::init()
{
    m_record = HearingFormData();
    m_fixture = std::make_unique<GuiFixture>();
}

// Ends the app while m_record still exists, since an open page refers to it.
void TstBasicInfoScreen::cleanup()
{
    m_fixture.reset();
}

// Fill the record before calling this, as the controls take their starting values from it. The
// record must stay alive for as long as the page does. The page is handed to the stack, and
// callers use the returned pointer without deleting it.
BasicInfoScreen *TstBasicInfoScreen::open(HearingFormData &record)
{
    auto *page = new BasicInfoScreen(record);
    stack()->push(page);
    return page;
}

void TstBasicInfoScreen::fillsControlsFromRecord()
{
    m_record.customerName = u"山田 太郎"_s;
    m_record.customerFurigana = u"ヤマダ タロウ"_s;
    m_record.phone = u"090-1234-5678"_s;
    m_record.email = u"taro@example.jp"_s;
    m_record.postalCode = u"1234567"_s;
    m_record.currentAddress = u"東京都港区1-2-3"_s;
    m_record.projectSite = u"横浜市青葉区"_s;
    m_record.spouseStatus = u"あり"_s;
    m_record.childBoyCount = u"2"_s;
    m_record.childGirlCount = u"1"_s;
    // The line break has to survive the way into the control; the notes are the one multi-line
    // field on the page.
    m_record.otherFamilyNotes = u"祖父母同居予定\n犬1匹"_s;
    BasicInfoScreen *page = open(m_record);

    QCOMPARE(page->appBar()->title(), u"基本情報"_s);
    QCOMPARE(fieldText(page, u"basic-name"_s), m_record.customerName);
    QCOMPARE(fieldText(page, u"basic-furigana"_s), m_record.customerFurigana);
    QCOMPARE(fieldText(page, u"basic-phone"_s), m_record.phone);
    QCOMPARE(fieldText(page, u"basic-email"_s), m_record.email);
    QCOMPARE(fieldText(page, u"basic-postal-code"_s), m_record.postalCode);
    QCOMPARE(fieldText(page, u"basic-current-address"_s), m_record.currentAddress);
    QCOMPARE(siteRow(page), u"field:横浜市青葉区"_s);
    QCOMPARE(fieldText(page, u"basic-other-family"_s), m_record.otherFamilyNotes);
    // Looks at the editor widget as well as the field's text, so that the two cannot drift apart
    // unnoticed.
    QCOMPARE(qobject_cast<QPlainTextEdit *>(editorOf(page, u"basic-other-family"_s))->toPlainText(),
             m_record.otherFamilyNotes);
    QCOMPARE(shownChoice(page, u"basic-spouse"_s), u"あり"_s);
    // The record holds bare numbers and the dropdown adds the counter: "2" is shown as "2人".
    QCOMPARE(shownChoice(page, u"basic-boys"_s), u"2人"_s);
    QCOMPARE(shownChoice(page, u"basic-girls"_s), u"1人"_s);
    QVERIFY(!isChecked(page, u"basic-same-as-current"_s));
    QVERIFY(!isChecked(page, u"basic-site-missing"_s));
    // Showing the page does not touch the record.
    QCOMPARE(m_record.entryDate, QString());
}

void TstBasicInfoScreen::unknownStoredChoices_data()
{
    QTest::addColumn<QString>("spouse");
    QTest::addColumn<QString>("boys");
    QTest::addColumn<QString>("girls");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("family");

    // 未定 is not among the choices, so the dropdown falls back to its prompt. Next then stores an
    // empty string over 未定, and the family line says 未選択 for it. The counts of 0 are known values
    // and pass through unchanged.
    QTest::newRow("unknown spouse") << u"未定"_s << u"0"_s << u"0"_s
                                    << QStringList{u"選択してください"_s, u"0人"_s, u"0人"_s}
                                    << QStringList{u""_s, u"0"_s, u"0"_s}
                                    << u"配偶者: 未選択 / 子ども: 男0人・女0人"_s;
    // Which stored values count as unknown is the form's rule
    // (tst_interview_forms); these rows show it reaches the dropdowns.
    QTest::newRow("known values") << u"あり"_s << u"1"_s << u"5"_s
                                  << QStringList{u"あり"_s, u"1人"_s, u"5人"_s}
                                  << QStringList{u"あり"_s, u"1"_s, u"5"_s}
                                  << u"配偶者: あり / 子ども: 男1人・女5人"_s;
}

void TstBasicInfoScreen::unknownStoredChoices()
{
    QFETCH(QString, spouse);
    QFETCH(QString, boys);
    QFETCH(QString, girls);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, stored);
    QFETCH(QString, family);

    m_record.spouseStatus = spouse;
    m_record.childBoyCount = boys;
    m_record.childGirlCount = girls;
    BasicInfoScreen *page = open(m_record);
    // The three choices are compared as one list, so a failure shows which of them differs. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE((QStringList{shownChoice(page, u"basic-spouse"_s), shownChoice(page, u"basic-boys"_s),
                          shownChoice(page, u"basic-girls"_s)}),
             shown);

    // Leaves the dropdowns untouched, so what is stored comes from how the page read the record,
    // not from a pick.
    click(page, u"basic-next"_s);
    QCOMPARE((QStringList{m_record.spouseStatus, m_record.childBoyCount, m_record.childGirlCount}), stored);
    QCOMPARE(m_record.familyStructure, family);
}

void TstBasicInfoScreen::pickedChoicesAreStored()
{
    BasicInfoScreen *page = open(m_record);
    pick(page, u"basic-spouse"_s, u"あり"_s);
    pick(page, u"basic-boys"_s, u"1人"_s);
    pick(page, u"basic-girls"_s, u"3人"_s);
    QCOMPARE(shownChoice(page, u"basic-spouse"_s), u"あり"_s);
    // Picks stay on the page until it is left.
    QCOMPARE(m_record.spouseStatus, QString());

    click(page, u"basic-next"_s);
    QCOMPARE(m_record.spouseStatus, u"あり"_s);
    QCOMPARE(m_record.childBoyCount, u"1"_s);
    QCOMPARE(m_record.childGirlCount, u"3"_s);
    QCOMPARE(m_record.familyStructure, u"配偶者: あり / 子ども: 男1人・女3人"_s);
    // "次へ" opened the plan overview; back on this page the controls are as
    // they were.
    QCOMPARE(stack()->depth(), 3);
    stack()->closeTop();
    // Waits for the page to be back on screen before the next pick, since closing the page above
    // may need turns of the event loop.
    QTRY_VERIFY(page->isVisible());

    // Back to "選択してください": the empty key.
    pick(page, u"basic-spouse"_s, u"選択してください"_s);
    click(page, u"basic-next"_s);
    QCOMPARE(m_record.spouseStatus, QString());
    // Only the spouse was picked again. The counts 1 and 3 are still in the controls from the
    // first round, and the whole line is built anew from all three.
    QCOMPARE(m_record.familyStructure, u"配偶者: 未選択 / 子ども: 男1人・女3人"_s);
}

// Each row gives the record's two switches and site, text typed before any click, the clicks, and
// then the expected switches and site row. The rows separate two things that look alike: turning
// "same" on by a click empties the site field, while opening a record that already has it on does
// not.
void TstBasicInfoScreen::switchRules_data()
{
    QTest::addColumn<bool>("sameInRecord");
    QTest::addColumn<bool>("missingInRecord");
    QTest::addColumn<QString>("siteInRecord");
    QTest::addColumn<QString>("typedSite");
    // Tiles clicked in order: "same" or "missing".
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("row");

    QTest::newRow("nothing on shows the field") << false << false << u"横浜市"_s << QString() << QStringList{}
                                                << false << false << u"field:横浜市"_s;
    // The note covers the field here, so the clearing itself cannot be seen in this row. The next
    // row turns the switch off again and finds "field:" with nothing after it.
    QTest::newRow("same on clears the field") << false << false << u"横浜市"_s << u"青葉区"_s
                                              << QStringList{u"same"_s} << true << false << kSameNote;
    QTest::newRow("same off again leaves the field empty")
        << false << false << u"横浜市"_s << QString() << QStringList{u"same"_s, u"same"_s} << false << false
        << u"field:"_s;
    QTest::newRow("missing on turns same off") << false << false << QString() << QString()
                                               << QStringList{u"same"_s, u"missing"_s} << false << true
                                               << kMissingNote;
    QTest::newRow("same on turns missing off") << false << true << QString() << QString()
                                               << QStringList{u"same"_s} << true << false << kSameNote;
    QTest::newRow("missing off only turns it off") << false << true << QString() << QString()
                                                   << QStringList{u"missing"_s} << false << false << u"field:"_s;
    // While the switch is on, the field behind the note still holds the stored なし. Turning the
    // switch off uncovers that text and does not empty it.
    QTest::newRow("stored なし comes back when missing is turned off")
        << false << true << u"なし"_s << QString() << QStringList{u"missing"_s} << false << false
        << u"field:なし"_s;
    QTest::newRow("same in record shows its note") << true << false << u"港区"_s << QString() << QStringList{}
                                                   << true << false << kSameNote;
    // The click turns the switch off, and nothing had turned it on since the page opened, so 港区 is
    // still in the field.
    QTest::newRow("same off after opening keeps the stored site")
        << true << false << u"港区"_s << QString() << QStringList{u"same"_s} << false << false << u"field:港区"_s;
}

void TstBasicInfoScreen::switchRules()
{
    QFETCH(bool, sameInRecord);
    QFETCH(bool, missingInRecord);
    QFETCH(QString, siteInRecord);
    QFETCH(QString, typedSite);
    QFETCH(QStringList, clicks);
    QFETCH(bool, same);
    QFETCH(bool, missing);
    QFETCH(QString, row);

    m_record.projectSiteSameAsCurrent = sameInRecord;
    m_record.projectSiteMissing = missingInRecord;
    m_record.projectSite = siteInRecord;
    BasicInfoScreen *page = open(m_record);
    // Typing comes before the clicks because a switch that is on puts a note in place of the
    // field.
    if (!typedSite.isEmpty())
        typeInto(page, u"basic-site"_s, typedSite);
    for (const QString &tile : std::as_const(clicks))
        click(page, tile == u"same" ? u"basic-same-as-current"_s : u"basic-site-missing"_s);

    QCOMPARE(isChecked(page, u"basic-same-as-current"_s), same);
    QCOMPARE(isChecked(page, u"basic-site-missing"_s), missing);
    QCOMPARE(siteRow(page), row);
    // By now the expected values are known to equal the tiles, so this states the rule that clicks
    // never leave both on. It also stops a new row from expecting both.
    QVERIFY(!(same && missing));
}

// Clicks cannot reach this state, but a record can hold it. The page shows it unchanged, and next
// settles it in favour of "missing": the site 東京都港区 becomes なし and the stored "same" switch goes
// off.
void TstBasicInfoScreen::bothSwitchesOnInRecord()
{
    m_record.projectSiteSameAsCurrent = true;
    m_record.projectSiteMissing = true;
    m_record.currentAddress = u"東京都港区"_s;
    m_record.projectSite = u"東京都港区"_s;
    BasicInfoScreen *page = open(m_record);

    // Shown as stored; the "なし" note wins.
    QVERIFY(isChecked(page, u"basic-same-as-current"_s));
    QVERIFY(isChecked(page, u"basic-site-missing"_s));
    QCOMPARE(siteRow(page), kMissingNote);

    click(page, u"basic-next"_s);
    QCOMPARE(m_record.projectSite, u"なし"_s);
    QVERIFY(!m_record.projectSiteSameAsCurrent);
    QVERIFY(m_record.projectSiteMissing);
    // The page's own switches stay as they were.
    QVERIFY(isChecked(page, u"basic-same-as-current"_s));
}

void TstBasicInfoScreen::projectSiteOnNext_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("storedSame");
    QTest::addColumn<bool>("storedMissing");

    // The rules of what is written are the form's (tst_interview_forms);
    // these rows go through the page's fields and tiles.
    QTest::newRow("typed site, trimmed") << u"港区"_s << u"　横浜市青葉区 "_s << QString() << u"横浜市青葉区"_s
                                         << false << false;
    // The site is left empty and the address supplies it. What is stored is the trimmed address,
    // so the two fields of the record agree.
    QTest::newRow("same as the trimmed address") << u" 東京都港区\u3000"_s << QString()
                                                 << u"basic-same-as-current"_s << u"東京都港区"_s << true
                                                 << false;
    QTest::newRow("missing") << u"港区"_s << QString() << u"basic-site-missing"_s << u"なし"_s << false << true;
}

void TstBasicInfoScreen::projectSiteOnNext()
{
    QFETCH(QString, address);
    QFETCH(QString, site);
    QFETCH(QString, tile);
    QFETCH(QString, stored);
    QFETCH(bool, storedSame);
    QFETCH(bool, storedMissing);

    // A leftover value that no row expects, so a next that failed to write the site would show up.
    m_record.projectSite = u"古い計画地"_s;
    BasicInfoScreen *page = open(m_record);
    if (!address.isEmpty())
        typeInto(page, u"basic-current-address"_s, address);
    // Puts the row's value in place of the old site, also when that value is empty. It has to
    // happen before the tile is clicked, so that the click has the last word on the field.
    page->findChild<LabeledTextField *>(u"basic-site"_s)->controller()->setText(site);
    if (!tile.isEmpty())
        click(page, tile);

    click(page, u"basic-next"_s);
    QCOMPARE(m_record.projectSite, stored);
    QCOMPARE(m_record.projectSiteSameAsCurrent, storedSame);
    QCOMPARE(m_record.projectSiteMissing, storedMissing);
}

void TstBasicInfoScreen::nextCopiesTrimmedValuesAndStampsToday()
{
    // An interview begun on an earlier day.
    m_record.entryDate = u"2024/11/30"_s;
    m_record.customerName = u"古い名前"_s;
    BasicInfoScreen *page = open(m_record);

    // Goes through the controller instead of keys because the values hold line breaks and a tab.
    // In a single-line field the Enter key moves to the next field and would leave no text behind.
    const auto set = [page](const QString &name, const QString &text) {
        page->findChild<LabeledTextField *>(name)->controller()->setText(text);
    };
    set(u"basic-name"_s, u"\u3000山田 太郎 "_s);
    set(u"basic-furigana"_s, u" ヤマダ タロウ\n"_s);
    set(u"basic-phone"_s, u" ＋81 90－1234－5678 "_s);
    set(u"basic-email"_s, u"\ttaro@example.jp "_s);
    set(u"basic-postal-code"_s, u"1234567"_s);
    set(u"basic-current-address"_s, u" 東京都港区 "_s);
    set(u"basic-other-family"_s, u"\n祖父母同居予定\n犬1匹\n\n"_s);

    // Only the ends are trimmed. The space in 山田 太郎, the spaces within the phone number and the
    // line break between the two notes stay, while the break before the notes and the two after
    // them go.
    click(page, u"basic-next"_s);
    QCOMPARE(m_record.entryDate, u"2025/03/07"_s);
    QCOMPARE(m_record.customerName, u"山田 太郎"_s);
    QCOMPARE(m_record.customerFurigana, u"ヤマダ タロウ"_s);
    QCOMPARE(m_record.phone, u"＋81 90－1234－5678"_s);
    QCOMPARE(m_record.email, u"taro@example.jp"_s);
    QCOMPARE(m_record.postalCode, u"1234567"_s);
    QCOMPARE(m_record.currentAddress, u"東京都港区"_s);
    QCOMPARE(m_record.otherFamilyNotes, u"祖父母同居予定\n犬1匹"_s);
    QCOMPARE(m_record.familyStructure, u"配偶者: 未選択 / 子ども: 男0人・女0人"_s);
    // The controls keep what was typed.
    QCOMPARE(fieldText(page, u"basic-name"_s), u"\u3000山田 太郎 "_s);
}

void TstBasicInfoScreen::entryDateFormat_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    // Month and day are padded to two digits, so 7 March gives 03/07. The last row pads the day
    // alone: 10/09.
    QTest::newRow("padded month and day") << QDate(2025, 3, 7) << u"2025/03/07"_s;
    QTest::newRow("two-digit month and day") << QDate(2026, 12, 31) << u"2026/12/31"_s;
    QTest::newRow("single-digit day") << QDate(2025, 10, 9) << u"2025/10/09"_s;
}

void TstBasicInfoScreen::entryDateFormat()
{
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    // Just before midnight: the local calendar date counts.
    clock()->set(LocalDateTime(today, 23, 59, 59, 999999));
    BasicInfoScreen *page = open(m_record);
    click(page, u"basic-next"_s);
    QCOMPARE(m_record.entryDate, expected);
}

// Each row lists the keys typed, what the field shows, and what next stores. Shown and stored
// differ only where a space at the end is trimmed on the way to the record.
void TstBasicInfoScreen::telephoneFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("ASCII number") << u"090-1234-5678"_s << u"090-1234-5678"_s << u"090-1234-5678"_s;
    // Dropped characters leave no gap: a, b and x vanish from 09a0-12b34x and 090-1234 remains.
    QTest::newRow("letters dropped") << u"09a0-12b34x"_s << u"090-1234"_s << u"090-1234"_s;
    // The full-width plus, hyphen and space are kept as typed, unlike full-width digits, which
    // become ASCII. The final ASCII space stays in the field and is trimmed from the record.
    QTest::newRow("full-width plus, hyphens and spaces")
        << u"＋81　90－1234－5678 "_s << u"＋81　90－1234－5678 "_s << u"＋81　90－1234－5678"_s;
    QTest::newRow("ASCII plus and brackets") << u"+81 (90) 1234"_s << u"+81 90 1234"_s << u"+81 90 1234"_s;
    QTest::newRow("full-width digits become ASCII, kana dropped") << u"０９０でんわ"_s << u"090"_s << u"090"_s;
    QTest::newRow("an input method's full-width number")
        << u"０９０－１２３４－５６７８"_s << u"090－1234－5678"_s << u"090－1234－5678"_s;
    // Two lookalikes are turned into the full-width hyphen － instead of being dropped: the
    // long-vowel mark ー after ０９０ and the short hyphen ‐ after １２３４. Dropping them would run the
    // groups of digits together.
    QTest::newRow("the hyphen key in kana mode gives a hyphen")
        << u"０９０ー１２３４‐５６７８"_s << u"090－1234－5678"_s << u"090－1234－5678"_s;
}

void TstBasicInfoScreen::telephoneFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    BasicInfoScreen *page = open(m_record);
    typeInto(page, u"basic-phone"_s, typed);
    // Checks the widget and the field's text separately: the filter has to correct what is on
    // screen and what the page later copies.
    QCOMPARE(qobject_cast<QLineEdit *>(editorOf(page, u"basic-phone"_s))->text(), shown);
    QCOMPARE(fieldText(page, u"basic-phone"_s), shown);
    click(page, u"basic-next"_s);
    QCOMPARE(m_record.phone, stored);
}

void TstBasicInfoScreen::postalCodeFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("seven digits") << u"1234567"_s << u"1234567"_s;
    // The limit of seven counts digits that got through the filter. 123-4567 is eight characters
    // long, yet its last digit is not refused.
    QTest::newRow("hyphen dropped") << u"123-4567"_s << u"1234567"_s;
    QTest::newRow("eighth digit refused") << u"123456789"_s << u"1234567"_s;
    QTest::newRow("letters dropped, full-width digits become ASCII") << u"a1２b3"_s << u"123"_s;
    QTest::newRow("an input method's full-width code") << u"２２７－００６２"_s << u"2270062"_s;
}

void TstBasicInfoScreen::postalCodeFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    BasicInfoScreen *page = open(m_record);
    typeInto(page, u"basic-postal-code"_s, typed);
    QCOMPARE(qobject_cast<QLineEdit *>(editorOf(page, u"basic-postal-code"_s))->text(), shown);
    click(page, u"basic-next"_s);
    // Shown and stored are the same here, because the filter lets no space through and nothing is
    // left to trim.
    QCOMPARE(m_record.postalCode, shown);
}

void TstBasicInfoScreen::inputMethodHints()
{
    BasicInfoScreen *page = open(m_record);
    const auto hints = [page](const QString &name) { return editorOf(page, name)->inputMethodHints(); };
    // A property that is not set reads as an empty list, so a field without its hint fails the
    // comparison below.
    const auto autofill = [page](const QString &name) {
        return editorOf(page, name)->property("autofillHints").toStringList();
    };

    QVERIFY(hints(u"basic-phone"_s).testFlag(Qt::ImhDialableCharactersOnly));
    QCOMPARE(autofill(u"basic-phone"_s), QStringList{u"telephoneNumber"_s});
    QVERIFY(hints(u"basic-email"_s).testFlag(Qt::ImhEmailCharactersOnly));
    QVERIFY(hints(u"basic-email"_s).testFlag(Qt::ImhNoPredictiveText));
    QCOMPARE(autofill(u"basic-email"_s), QStringList{u"email"_s});
    QVERIFY(hints(u"basic-postal-code"_s).testFlag(Qt::ImhDigitsOnly));
    QCOMPARE(autofill(u"basic-name"_s), QStringList{u"name"_s});
    // Suggestions stay on everywhere else.
    for (const QString &name : {u"basic-name"_s, u"basic-furigana"_s, u"basic-phone"_s, u"basic-current-address"_s,
                                u"basic-site"_s, u"basic-other-family"_s})
        QVERIFY2(!hints(name).testFlag(Qt::ImhNoPredictiveText), qPrintable(name));
    QVERIFY(hints(u"basic-other-family"_s).testFlag(Qt::ImhMultiLine));
}

// Walks the single-line fields by the Enter key, from the name to the current address, then shows
// that the same key makes a line break in the notes. The order in the list is the order of the
// moves, so a field added between two of these belongs in the list too.
void TstBasicInfoScreen::enterMovesOnExceptInNotes()
{
    BasicInfoScreen *page = open(m_record);
    const QStringList chain{u"basic-name"_s, u"basic-furigana"_s, u"basic-phone"_s, u"basic-email"_s,
                            u"basic-postal-code"_s, u"basic-current-address"_s};
    // Six names give five moves; the last field is only a target.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget *editor = editorOf(page, chain.at(i));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Return);
        // The message names the field in which Enter was pressed, not the one that should have
        // received the focus.
        QTRY_VERIFY2(editorOf(page, chain.at(i + 1))->hasFocus(), qPrintable(chain.at(i)));
    }

    QWidget *notes = editorOf(page, u"basic-other-family"_s);
    notes->setFocus();
    QTRY_VERIFY(notes->hasFocus());
    GuiTest::typeKeys(notes, u"祖父母"_s);
    QTest::keyClick(notes, Qt::Key_Return);
    GuiTest::typeKeys(notes, u"犬"_s);
    QVERIFY(notes->hasFocus());
    QCOMPARE(fieldText(page, u"basic-other-family"_s), u"祖父母\n犬"_s);
}

void TstBasicInfoScreen::japaneseInputComposes()
{
    BasicInfoScreen *page = open(m_record);
    // Plays an input method: each step replaces the text under composition, and the last event
    // commits. Composed text is not yet part of the field, so や, やま and やまだ must leave nothing
    // behind. sendEvent() delivers at once, which is why the text can be compared without waiting.
    const auto compose = [](QWidget *editor, const QStringList &steps, const QString &commit) {
        editor->setFocus();
        for (const QString &preedit : steps) {
            QInputMethodEvent event(preedit, {});
            QCoreApplication::sendEvent(editor, &event);
        }
        QInputMethodEvent event;
        event.setCommitString(commit);
        QCoreApplication::sendEvent(editor, &event);
    };

    QWidget *name = editorOf(page, u"basic-name"_s);
    // An A typed by key first shows that the commit is added to the existing text and does not
    // replace it.
    typeInto(page, u"basic-name"_s, u"A"_s);
    compose(name, {u"や"_s, u"やま"_s, u"やまだ"_s, u"山田"_s}, u"山田"_s);
    QCOMPARE(qobject_cast<QLineEdit *>(name)->text(), u"A山田"_s);
    QCOMPARE(fieldText(page, u"basic-name"_s), u"A山田"_s);

    QWidget *notes = editorOf(page, u"basic-other-family"_s);
    compose(notes, {u"いぬ"_s, u"犬"_s}, u"犬"_s);
    QCOMPARE(fieldText(page, u"basic-other-family"_s), u"犬"_s);

    // Committed full-width digits arrive as ASCII digits; a full-width space
    // and hyphen stay as typed.
    QWidget *phone = editorOf(page, u"basic-phone"_s);
    // Committed text reaches the phone field in one piece, not key by key, and the filter has to
    // hold for it as well.
    compose(phone, {u"０９０"_s}, u"０９０"_s);
    QCOMPARE(fieldText(page, u"basic-phone"_s), u"090"_s);
    compose(phone, {u"－"_s}, u"－　"_s);
    QCOMPARE(fieldText(page, u"basic-phone"_s), u"090－　"_s);

    // Typing only edits the page.
    QCOMPARE(m_record.customerName, QString());
}

void TstBasicInfoScreen::leavingWithoutCopying_data()
{
    QTest::addColumn<bool>("appBarArrow");
    QTest::newRow("戻る") << false;
    QTest::newRow("app bar arrow") << true;
}

// Changes a text, a number, a switch and a dropdown, then leaves by one of the two ways back. The
// whole record is compared with a copy taken before opening, so the entry date must not be stamped
// either.
void TstBasicInfoScreen::leavingWithoutCopying()
{
    QFETCH(bool, appBarArrow);
    m_record.customerName = u"山田"_s;
    m_record.entryDate = u"2024/01/05"_s;
    m_record.projectSite = u"横浜市"_s;
    const HearingFormData before = m_record;
    BasicInfoScreen *page = open(m_record);

    typeInto(page, u"basic-name"_s, u" 花子"_s);
    typeInto(page, u"basic-phone"_s, u"0901234"_s);
    click(page, u"basic-site-missing"_s);
    pick(page, u"basic-boys"_s, u"2人"_s);

    if (appBarArrow)
        click(page, u"appBarBack"_s);
    else
        click(page, u"basic-back"_s);
    QTRY_COMPARE(stack()->depth(), 1);
    QVERIFY(m_record == before);
}

// Drafts are filed under the digits of the phone number. "- -" passes the field's filter but holds
// no digit, so there is no name to save under: the page stays, a message asks for the number, and
// nothing is written to the store.
void TstBasicInfoScreen::draftWithNothingToStoreUnder()
{
    BasicInfoScreen *page = open(m_record);
    typeInto(page, u"basic-name"_s, u"山田"_s);
    typeInto(page, u"basic-phone"_s, u"- -"_s);

    click(page, u"basic-save-draft"_s);
    QTRY_VERIFY(SnackBar::current(page));
    QCOMPARE(SnackBar::current(page)->text(), DraftSaveAction::kPhoneNeededMessage.toString());
    QCOMPARE(SnackBar::current(page)->durationMs(), 4000);
    QCOMPARE(stack()->topPage(), page);
    QCOMPARE(store()->writeCount(), 0);
    // The controls were copied before the save was tried.
    QCOMPARE(m_record.customerName, u"山田"_s);
    QCOMPARE(m_record.entryDate, u"2025/03/07"_s);
}

// Follows a save through to the end: controls into the record, record into the store, then the
// prompt, and home once it is answered. The store is read while the prompt is still open, so the
// draft must be written by then, whatever the answer.
void TstBasicInfoScreen::draftSavedGoesHome()
{
    BasicInfoScreen *page = open(m_record);
    typeInto(page, u"basic-name"_s, u"山田 太郎"_s);
    typeInto(page, u"basic-phone"_s, u"090-1234-5678"_s);
    click(page, u"basic-site-missing"_s);

    click(page, u"basic-save-draft"_s);
    AppDialog *prompt = GuiTest::waitForDialog(app(), u"一時保存しました"_s);
    QVERIFY(prompt);
    QCOMPARE(prompt->objectName(), u"draftSavedDialog"_s);

    // Held in a local because the string_view given to the parser does not own its bytes.
    const QByteArray storedDrafts = store()->value(kDraftsKey).value_or(QByteArray());
    const Json drafts = JsonUtil::parse(std::string_view(storedDrafts.constData(), storedDrafts.size()), u"drafts"_s);
    const Json *draft = JsonUtil::member(drafts, "09012345678");
    // Stops the test here if the entry is absent, since the next line dereferences the pointer.
    QVERIFY(draft);
    QCOMPARE(JsonUtil::textMember(*draft, "step"), u"basic_info"_s);
    const Json *basicInfo = JsonUtil::member(*draft, "basicInfo");
    QVERIFY(basicInfo);
    QCOMPARE(JsonUtil::textMember(*basicInfo, "customerName"), u"山田 太郎"_s);
    // The switch alone was clicked and no site was typed; なし in the draft shows that the record
    // was filled from the controls before it was stored.
    QCOMPARE(JsonUtil::textMember(*basicInfo, "projectSite"), u"なし"_s);
    QCOMPARE(JsonUtil::textMember(*basicInfo, "entryDate"), u"2025/03/07"_s);

    // The answer is what closes the page: the stack falls back to home, and the hint about the
    // last four digits appears there, not on this page.
    QVERIFY(GuiTest::answer(prompt, u"出力しない"_s));
    QTRY_COMPARE(stack()->depth(), 1);
    QVERIFY(GuiTest::waitForSnack(stack()->firstPage(), u"電話番号の下4桁で再開できます"_s));
}

void TstBasicInfoScreen::draftWithUnreadableStoreStays()
{
    // Valid JSON, but the entry for 0901 is a number where a draft is an object. The store then
    // counts as unreadable, and saving must leave its text untouched: writing a new set of drafts
    // would lose what is there.
    store()->setValue(kDraftsKey, "{\"0901\": 5}");
    BasicInfoScreen *page = open(m_record);
    typeInto(page, u"basic-phone"_s, u"0901"_s);

    click(page, u"basic-save-draft"_s);
    QTRY_VERIFY(SnackBar::current(page));
    QCOMPARE(SnackBar::current(page)->text(), DraftHearingStorage::kReadFailedMessage.toString());
    QCOMPARE(stack()->topPage(), page);
    QCOMPARE(store()->text(kDraftsKey), u"{\"0901\": 5}"_s);
    // The saved prompt must not appear after a failed save.
    QVERIFY(!app()->findChild<AppDialog *>(u"draftSavedDialog"_s));
}

// Opening the lifestyle pages from the card is a way of leaving too, so it copies the controls and
// stamps the date just as next does.
void TstBasicInfoScreen::lifestyleCardCopiesBeforeOpening()
{
    BasicInfoScreen *page = open(m_record);
    typeInto(page, u"basic-name"_s, u"山田"_s);
    click(page, u"basic-same-as-current"_s);

    // The edit button sits inside the closed tile: open it first.
    auto *tile = page->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s);
    QVERIFY(tile);
    QVERIFY(!tile->isExpanded());
    QTest::mouseClick(tile->header(), Qt::LeftButton);
    QTRY_VERIFY(tile->isExpanded());
    auto *edit = page->findChild<QPushButton *>(u"lifestyleReflectionEditButton"_s);
    QVERIFY(edit);
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->text(), u"楽しみな暮らし・趣味を追加する"_s);

    QTest::mouseClick(edit, Qt::LeftButton);
    // Compared straight after the click, without waiting: the copy has to happen within the click
    // itself. The new page may take longer to arrive, so the depth is waited for.
    QCOMPARE(m_record.customerName, u"山田"_s);
    QVERIFY(m_record.projectSiteSameAsCurrent);
    QCOMPARE(m_record.entryDate, u"2025/03/07"_s);
    QTRY_COMPARE(stack()->depth(), 3);
    QCOMPARE(stack()->topPage()->objectName(), u"lifestyleIntroScreen"_s);
}

// Does not use m_record or open(): the draft is saved straight to storage, and the home page finds
// it and opens this page by itself. The step stored is plan_overview, yet resuming leads to basic
// information.
void TstBasicInfoScreen::homeResumeOpensBasicInformation()
{
    HearingFormData stored;
    stored.customerName = u"佐藤 花子"_s;
    stored.phone = u"080-9999-4321"_s;
    // Not one of the dropdown's choices, so after the round trip through the store the page shows
    // its prompt for it.
    stored.spouseStatus = u"その他"_s;
    stored.childGirlCount = u"2"_s;
    stored.projectSiteSameAsCurrent = true;
    stored.currentAddress = u"札幌市"_s;
    {
        QObject context;
        bool done = false;
        // The result arrives through a callback that writes to done by reference, so the wait
        // below must come before the end of the block. It also makes sure that the draft is stored
        // before the home page looks for it.
        DraftHearingStorage::instance().saveDraft(stored, u"plan_overview"_s, &context,
                                                  [&done](StoreResult<bool> result) { done = result.isOk(); });
        QTRY_VERIFY(done);
    }

    click(stack()->firstPage(), u"resumeByPhoneButton"_s);
    AppDialog *dialog = GuiTest::waitForDialog(app(), u"続きから入力"_s);
    QVERIFY(dialog);
    QWidget *input = dialog->findChild<QWidget *>(u"phoneLast4Input"_s);
    QVERIFY(input);
    input->setFocus();
    // The last four digits of 080-9999-4321, which is how the resume dialog finds a draft.
    QTest::keyClicks(input, u"4321"_s);
    QVERIFY(GuiTest::answer(dialog, u"再開"_s));

    QTRY_COMPARE(stack()->depth(), 2);
    // The cast gives null if another page was opened, so the check below tests the kind of page as
    // well as its presence.
    auto *page = qobject_cast<BasicInfoScreen *>(stack()->topPage());
    QVERIFY(page);
    QCOMPARE(fieldText(page, u"basic-name"_s), u"佐藤 花子"_s);
    QCOMPARE(fieldText(page, u"basic-phone"_s), u"080-9999-4321"_s);
    QCOMPARE(shownChoice(page, u"basic-spouse"_s), u"選択してください"_s);
    QCOMPARE(shownChoice(page, u"basic-girls"_s), u"2人"_s);
    // The site row shows the note, so the switch came back from the draft along with the texts.
    QCOMPARE(siteRow(page), kSameNote);
}

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// here, after the class.
QTEST_MAIN(TstBasicInfoScreen)
#include "tst_basic_info_screen.moc"
