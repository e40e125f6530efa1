#include "screens/basic_info_screen.h"
#include "screens/confirmation_screen.h"
#include "screens/hearing_request_screen.h"
#include "screens/hearing_request_step2_screen.h"
#include "screens/land_condition_screen.h"
#include "screens/land_search_preference_screen.h"
#include "screens/plan_overview_screen.h"
#include "services/hearing_storage.h"
#include "support/gui_fixture.h"
#include "widgets/attachment_list.h"
#include "widgets/text_label.h"
#include "widgets/checkbox_list_tile.h"
#include "widgets/hearing_form_summary.h"
#include "widgets/progress_spinner.h"
#include "widgets/section_card.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

// The two wish pages and the confirmation page through their real controls.
class TestWishPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void categoryCardsAndTheirNotes();
    void followUpShowsWithItsOption();
    void exteriorPicturesWithComments();
    void documentsDialogGroups();
    void secondPageShowsThePlan();
    void summaryShowsEveryBlock();
    void saveStoresOnceAndGoesHome();
    void unreadableSavedListStaysUntouched();
    void sharedLabelsAreNamedWithTheirCard();
    // Qt Test ties this to the function below by the _data suffix: it fills the table first, and
    // the test then runs once per row.
    void noOptionLineHoldsOneCharacter_data();
    void noOptionLineHoldsOneCharacter();

private:
    // Set from init() to cleanup(), so test functions may use it without a null check.
    std::unique_ptr<GuiFixture> m_fixture;
};

// Qt Test calls this before each test function and again before each data row, so a case starts
// with a fixture of its own.
void TestWishPages::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

// Runs after a failed check too, because QVERIFY and QCOMPARE only return from the test function.
void TestWishPages::cleanup()
{
    m_fixture.reset();
}

void TestWishPages::categoryCardsAndTheirNotes()
{
    HearingFormData &record = m_fixture->record();
    auto *page = m_fixture->push(new HearingRequestScreen(record));
    // Eight cards in order, layout without options; labels and hints per card.
    const QStringList keys{u"buildingOverall"_s, u"layout"_s,      u"ldk"_s,     u"kitchen"_s,
                           u"bathWashToilet"_s,  u"bedroomKids"_s, u"storage"_s, u"exteriorDesign"_s};
    // Below zero, so that a first card at y = 0 still counts as lower than the one before it.
    int previous = -1;
    for (const QString &key : keys) {
        auto *card = page->findChild<QWidget *>(u"wish-"_s + key);
        // Names the missing card and returns before card->y() could use a null pointer.
        QVERIFY2(card, qPrintable(key));
        QVERIFY(card->y() > previous);
        previous = card->y();
    }
    // Index 0 is where the options of a card begin, so its absence shows that this card has none.
    QVERIFY(!page->findChild<QWidget *>(u"wish-layout-option-0"_s));
    QCOMPARE(page->findChild<LabeledTextField *>(u"wish-layout-note"_s)->label(),
             u"間取りについて、その他の希望があればご記入ください"_s);
    GuiTest::click(page, u"wish-kitchen-option-1"_s);
    GuiTest::click(page, u"wish-kitchen-option-0"_s);
    GuiTest::typeInto(page, u"wish-kitchen-note"_s, u"家電収納"_s);
    GuiTest::click(page, u"wish-next"_s);
    // Ticked options and note end up in one string: a "・" line per option, then the note behind
    // "補足: ", separated by line breaks.
    QCOMPARE(record.wishKitchen, u"・対面キッチン\n・アイランドキッチン\n補足: 家電収納"_s);
    // A card that was left alone gives an empty string, without a bullet or a "補足: " that stands
    // alone.
    QCOMPARE(record.wishLdk, QString());
}

// Goes through four states: follow-up hidden, shown and answered, hidden again, shown again.
// Hiding must keep the answer out of the record yet leave it in the controls.
void TestWishPages::followUpShowsWithItsOption()
{
    HearingFormData &record = m_fixture->record();
    auto *page = m_fixture->push(new HearingRequestScreen(record));
    // The follow-up exists from the start and is merely hidden, hence the checks on isVisible()
    // and not on a null pointer.
    auto *study = page->findChild<QWidget *>(u"wish-study"_s);
    QVERIFY(!study->isVisible());
    GuiTest::click(page, u"wish-bedroomKids-option-4"_s); // 書斎やワークスペースがほしい
    QVERIFY(study->isVisible());
    GuiTest::click(page, u"wish-study-choice-1"_s); // 2階
    GuiTest::typeInto(page, u"wish-study-note"_s, u"静かな場所"_s);
    GuiTest::click(page, u"wish-bedroomKids-option-4"_s);
    QVERIFY(!study->isVisible());
    GuiTest::click(page, u"wish-next"_s);
    // "2階" and the note are still in the hidden controls, but their option is no longer ticked, so
    // nothing of them reaches the record.
    QCOMPARE(record.studyLocation, QString());
    // wish-next has put the following page on top. Closing it brings this same page object back,
    // with the state of its controls.
    m_fixture->stack()->closeTop();
    QTRY_VERIFY(page->isVisible());
    // Ticked again: the answer is still there.
    GuiTest::click(page, u"wish-bedroomKids-option-4"_s);
    QVERIFY(page->findChild<QAbstractButton *>(u"wish-study-choice-1"_s)->isChecked());
    GuiTest::click(page, u"wish-next"_s);
    QCOMPARE(record.studyLocation, u"・2階\n補足: 静かな場所"_s);
}

// Attaches three pictures, comments the first and third, and removes the second, to prove that
// paths and comments stay paired.
void TestWishPages::exteriorPicturesWithComments()
{
    HearingFormData &record = m_fixture->record();
    auto *page = m_fixture->push(new HearingRequestScreen(record));
    // A raw string, so the backslashes of the path stand single here; the short paths below double
    // them.
    const QString longName = uR"(C:\Users\yamada\Pictures\外観の参考にしたい南欧風の白い外壁とオレンジ色の瓦屋根の家_2025年春に家族で見学した住宅展示場で撮影した正面からの写真.jpg)"_s;
    // The answer has to be in place before the click that asks for files.
    m_fixture->dialogs().answerOpenWith({u"C:\\a.jpg"_s, longName, u"C:\\c.png"_s});
    GuiTest::click(page, u"wish-exterior-attach"_s);
    auto *pictures = page->findChild<AttachmentList *>(u"wish-exterior-pictures"_s);
    QTRY_COMPARE(pictures->paths().size(), 3);
    // The first request made to the dialogs, and in it the first file type group.
    const FileTypeGroup group = m_fixture->dialogs().openRequests().first().first();
    QCOMPARE(group.label, u"外観参考画像"_s);
    QCOMPARE(group.extensions, (QStringList{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}));
    // A long name is shortened in its middle; the full path is its tooltip.
    auto *row = pictures->findChild<QWidget *>(u"attachment-1"_s);
    auto *name = row->findChild<QLabel *>(u"attachmentName"_s);
    QCOMPARE(name->toolTip(), longName);
    QVERIFY(name->text().contains(u'…'));
    // Together with the ellipsis this proves the cut is not at the end: a text cut there would end
    // in "…" and lose its ".jpg".
    QVERIFY(name->text().endsWith(u".jpg"_s));

    // Rows 0 and 2 get comments and row 1 none, so a comment list that failed to shrink with the
    // pictures would come out as three entries with a gap.
    GuiTest::typeInto(page, u"attachmentComment-0"_s, u"白い壁"_s);
    GuiTest::typeInto(page, u"attachmentComment-2"_s, u"窓の配置"_s);
    // The second picture goes with its comment; the others keep theirs.
    QTest::mouseClick(row->findChild<QAbstractButton *>(u"attachmentRemove"_s), Qt::LeftButton);
    QTRY_COMPARE(pictures->paths().size(), 2);
    GuiTest::click(page, u"wish-next"_s);
    // Two parallel lists: the comment at index i belongs to the picture at index i. After the
    // removal c.png has moved from index 2 to 1, and its comment with it.
    QCOMPARE(record.exteriorImageAttachments, (QStringList{u"C:\\a.jpg"_s, u"C:\\c.png"_s}));
    QCOMPARE(record.exteriorImageComments, (QStringList{u"白い壁"_s, u"窓の配置"_s}));
}

void TestWishPages::documentsDialogGroups()
{
    HearingFormData &record = m_fixture->record();
    auto *page = m_fixture->push(new HearingRequestScreen(record));
    // The same path twice: the list is expected to keep it once, so two answers give one entry.
    m_fixture->dialogs().answerOpenWith({u"/home/a/資料.pdf"_s, u"/home/a/資料.pdf"_s});
    GuiTest::click(page, u"wish-attach"_s);
    QTRY_COMPARE(page->findChild<AttachmentList *>(u"wish-attachments"_s)->paths().size(), 1);
    const FileTypeGroup group = m_fixture->dialogs().openRequests().first().first();
    QCOMPARE(group.label, u"資料/画像"_s);
    QCOMPARE(group.extensions, (QStringList{u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}));
    GuiTest::click(page, u"wish-next"_s);
    QCOMPARE(record.wishAttachments, QStringList{u"/home/a/資料.pdf"_s});
}

void TestWishPages::secondPageShowsThePlan()
{
    HearingFormData &record = m_fixture->record();
    // Set before the page is built, because the labels are read straight after the push. The
    // move-in time stays empty to show the placeholder.
    record.desiredBudget = u"未定"_s;
    auto *page = m_fixture->push(new HearingRequestStep2Screen(record));
    QCOMPARE(page->findChild<QLabel *>(u"wish2-budget"_s)->text(), u"希望予算：未定"_s);
    QCOMPARE(page->findChild<QLabel *>(u"wish2-move-in"_s)->text(), u"入居希望時期：未入力"_s);
    // These ticks make the page differ from the record; without them the comparison after going
    // back would prove nothing.
    GuiTest::click(page, u"wish-budget-option-6"_s);
    GuiTest::click(page, u"wish-budget-option-0"_s);
    // A copy by value. A reference would compare the record with itself and could not fail.
    const HearingFormData before = record;
    GuiTest::click(page, u"wish2-back"_s);
    // Depth 1 means that the first page alone is left on the stack.
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);
    QCOMPARE(record, before); // "戻る" copies nothing
}

// Builds the summary directly, without a page or the navigation stack.
void TestWishPages::summaryShowsEveryBlock()
{
    HearingFormData &record = m_fixture->record();
    record.entryDate = u"2019/05/01"_s;
    record.phone = u"09012345678"_s;
    record.otherMemo = u"  "_s;
    HearingFormSummary summary(record, false);
    const QList<QLabel *> values = summary.findChildren<QLabel *>(u"summaryValue"_s);
    // The four blocks hold 13, 7, 12 and 14 values, 46 together. Checks below address them by
    // position, so a row added to a block shifts the indices after it.
    QCOMPARE(values.size(), 13 + 7 + 12 + 14);
    // 1 May 2019 is the first day of the Reiwa era, whose first year is written "元年" and not "1年";
    // month and day lose their leading zeros.
    QCOMPARE(values.at(0)->text(), u"令和元年5月1日"_s);
    QCOMPARE(values.at(3)->text(), u"090-1234-5678"_s);
    // Empty: "未入力" in italics; white space is an answer. Values can be copied.
    QCOMPARE(values.at(1)->text(), u"未入力"_s);
    QVERIFY(values.at(1)->font().italic());
    // The second block starts at index 13, so 13 + 6 = 19 is its last value, the memo of two
    // blanks.
    QCOMPARE(values.at(13 + 6)->text(), u"  "_s);
    QVERIFY(values.at(2)->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestWishPages::saveStoresOnceAndGoesHome()
{
    HearingFormData &record = m_fixture->record();
    record.customerName = u"山田 太郎"_s;
    auto *page = m_fixture->push(new ConfirmationScreen(record));
    auto *save = page->findChild<QPushButton *>(u"confirm-next"_s);
    QCOMPARE(save->text(), u"保存する"_s);
    // Two presses in a row: one save; busy meanwhile, with a spinner.
    QTest::mouseClick(save, Qt::LeftButton);
    // Should this press start a save as well, the stored list would hold two entries and the count
    // at the end would fail.
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked before the test waits for anything, while the save is still under way.
    QVERIFY(!save->isEnabled());
    QVERIFY(page->findChild<QPushButton *>(u"confirm-back"_s)->isEnabled() == false);
    QVERIFY(save->findChild<ProgressSpinner *>()->isVisible());
    AppDialog *dialog = GuiTest::waitForDialog(&m_fixture->app(), u"保存しました"_s);
    QVERIFY(dialog);
    QCOMPARE(GuiTest::dialogMessage(dialog), u"入力内容を保存しました。\n回答をまとめたPDFを保存しますか？"_s);
    // Declines the PDF; the page then closes back to the first one.
    QVERIFY(GuiTest::answer(dialog, u"出力しない"_s));
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);
    const Json list = Json::parse(m_fixture->store().text(HearingStorage::kStorageKey.toString()).toStdString());
    QCOMPARE(list.size(), size_t(1));
}

// A stored list that cannot be parsed must stop the save, show a message and leave both the store
// and the page as they were.
void TestWishPages::unreadableSavedListStaysUntouched()
{
    // An array that is opened and not closed, so it is no valid JSON. Treating it as an empty list
    // would replace it with a list of one.
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), "[oops");
    HearingFormData &record = m_fixture->record();
    auto *page = m_fixture->push(new ConfirmationScreen(record));
    GuiTest::click(page, u"confirm-next"_s);
    QVERIFY(GuiTest::waitForSnack(page, u"保存済みの回答を読み込めませんでした。既存の内容を守るため保存を中止しました。"_s));
    QCOMPARE(m_fixture->store().text(HearingStorage::kStorageKey.toString()), u"[oops"_s);
    // The button has to come back after the failure, so that the user can try again.
    QTRY_VERIFY(page->findChild<QPushButton *>(u"confirm-next"_s)->isEnabled());
    QCOMPARE(m_fixture->stack()->topPage(), page);
}

// Cards are groups named by their titles; fields and options whose label
// another on the page shares ("その他・補足" on every card) are named with
// their card, so that a screen reader tells them apart.
void TestWishPages::sharedLabelsAreNamedWithTheirCard()
{
    auto *page = m_fixture->push(new HearingRequestScreen(m_fixture->record()));
    auto *overall = page->findChild<QWidget *>(u"wish-buildingOverall"_s);
    QVERIFY(overall);
    SectionCard *card = nullptr;
    // Climbs from the inner widget through its parents to the nearest SectionCard. When the
    // parents run out the card stays null, and the check below reports it.
    for (QWidget *up = overall; up && !card; up = up->parentWidget())
        card = qobject_cast<SectionCard *>(up);
    QVERIFY(card);
    // Qt keeps the interface in its own cache, so the test does not delete it.
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(card);
    QVERIFY(group);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), card->title());

    QStringList notes;
    QStringList storage;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        const QString name = widget->accessibleName();
        // endsWith() accepts the label both with and without a card's name before it. The cast
        // counts text editors only, so another widget with the same name does not add to the list.
        if (name.endsWith(u"その他・補足"_s) && qobject_cast<QPlainTextEdit *>(widget))
            notes << name;
        if (name.endsWith(u"収納を多くしたい"_s))
            storage << name;
    }
    // Eight cards less the layout card, whose note has a label of its own, make seven.
    QVERIFY2(notes.size() >= 7, qPrintable(notes.join(u" | "_s)));
    // The set drops duplicates, so equal sizes mean that no two names are alike.
    QCOMPARE(QSet<QString>(notes.begin(), notes.end()).size(), notes.size());
    QVERIFY2(notes.contains(u"建物全体の希望：その他・補足"_s), qPrintable(notes.join(u" | "_s)));
    // Needed before at(0) and at(1) below.
    QCOMPARE(storage.size(), 2);
    QVERIFY2(storage.at(0) != storage.at(1), qPrintable(storage.join(u" | "_s)));
    // A label that no other field shares keeps its own name.
    QVERIFY(page->findChild<LabeledTextField *>(u"wish-layout-note"_s)->editor()->accessibleName()
            == u"間取りについて、その他の希望があればご記入ください"_s);
}

void TestWishPages::noOptionLineHoldsOneCharacter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("width");
    // Listed in the order of the switch in the test: the index is the page number there, so a new
    // page has to be added in both places. Six pages at two widths give twelve rows, such as "plan
    // at 1024".
    const char *names[] = {"basic information", "plan", "land condition", "land search", "wishes 1", "wishes 2"};
    for (int page = 0; page < 6; ++page) {
        for (int width : {1280, 1024})
            QTest::addRow("%s at %d", names[page], width) << page << width;
    }
}

// Every option's label, as wide as the window gives it, breaks into lines of
// which none holds a single character.
void TestWishPages::noOptionLineHoldsOneCharacter()
{
    QFETCH(int, page);
    QFETCH(int, width);
    m_fixture->app().window()->resize(width, m_fixture->app().window()->height());
    HearingFormData &record = m_fixture->record();
    QWidget *opened = nullptr;
    switch (page) {
    case 0: opened = new BasicInfoScreen(record); break;
    case 1: opened = new PlanOverviewScreen(record, false); break;
    case 2: opened = new LandConditionScreen(record); break;
    case 3: opened = new LandSearchPreferenceScreen(record, true); break;
    case 4: opened = new HearingRequestScreen(record); break;
    default: opened = new HearingRequestStep2Screen(record); break;
    }
    m_fixture->push(opened);
    int checked = 0;
    for (QLabel *label : opened->findChildren<QLabel *>(u"tileTitle"_s)) {
        if (!label->isVisibleTo(opened) || label->text().isEmpty())
            continue;
        ++checked;
        // The lines as the label draws them.
        auto *drawn = qobject_cast<TextLabel *>(label);
        QVERIFY2(drawn, qPrintable(label->text()));
        const QStringList lines = drawn->lines();
        for (const QString &line : lines) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line.trimmed());
            int count = 0;
            while (graphemes.toNextBoundary() >= 0)
                ++count;
            QVERIFY2(lines.size() == 1 || count > 1,
                     qPrintable(u"「%1」 has the line 「%2」 at %3 px"_s.arg(label->text(), line).arg(label->width())));
        }
    }
    QVERIFY(checked > 0);
}

QTEST_MAIN(TestWishPages)
#include "tst_wish_pages.moc"
