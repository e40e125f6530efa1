#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "saved/saved_answers_model.h"
#include "screens/basic_info_screen.h"
#include "screens/interview_router.h"
#include "screens/saved_hearing_detail_screen.h"
#include "screens/saved_hearings_list_screen.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/file_opener.h"
#include "services/folder_opening.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "support/await_callback.h"
#include "support/fake_file_opener.h"
#include "support/fake_process_launcher.h"
#include "support/gui_fixture.h"
#include "support/pdf_tools.h"
#include "utils/json.h"
#include "widgets/saved_answers_table.h"
#include "widgets/saved_answers_table_header.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The fixture starts at kToday. kYesterday is the older of the two, so the list, newest first, has
// the saved interview in view row 0 and the draft in view row 1.
const LocalDateTime kToday(QDate(2025, 3, 7), 9, 5);
const LocalDateTime kYesterday(QDate(2025, 3, 6), 18, 30);
// The tests compare only the text of these paths; the test that presses the attachment buttons
// makes files of its own. The backslashes must be taken as separators on every platform, since the
// second path has to show the name 測量図.png.
const QString kSavedPaths[] = {u"C:\\Users\\yamada\\Documents\\公図.pdf"_s, u"C:\\Users\\yamada\\測量図.png"_s};

QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(JsonUtil::dump(json));
}

// 山田 太郎, saved today with two documents; a draft without a name, saved
// yesterday at the land condition step.
void storeOneOfEach(InMemoryPreferencesStore &store)
{
    // Two of the four land attachments are blank, "" and a single space. They must not be counted,
    // so the row shows 2件 and the dialog is titled （2件）.
    const SavedHearing saved(u"saved-1"_s, kToday,
                             Json{{"customerName", "山田 太郎"},
                                  {"customerFurigana", "ヤマダ タロウ"},
                                  {"phone", "090-1234-5678"},
                                  {"projectSite", "横浜市青葉区"}},
                             Json{{"landAttachments", Json{JsonUtil::toStd(kSavedPaths[0]), "", " ",
                                                           JsonUtil::toStd(kSavedPaths[1])}}});
    store.setValue(HearingStorage::kStorageKey.toString(), text(Json::array({saved.toJson()})));
    // The name is two spaces, which the list must treat as no name. The draft is filed under the
    // digits 09011112222, while its form keeps 090-1111-2222: the row shows the first, the resumed
    // page the second.
    const DraftHearing draft(u"09011112222"_s, u"land_condition"_s,
                             Json{{"customerName", "  "}, {"phone", "090-1111-2222"}, {"projectSiteMissing", true}},
                             Json::object(), kYesterday);
    store.setValue(DraftHearingStorage::kStorageKey.toString(),
                   text(Json{{JsonUtil::toStd(draft.phoneKey()), draft.toJson()}}));
}

// Saved interviews "回答 0" … "回答 <count - 1>", the later the newer (so
// the list shows the last first), as another copy of the program stores them.
void storeNumbered(InMemoryPreferencesStore &store, const QList<int> &numbers)
{
    Json list = Json::array();
    for (const int n : numbers) {
        const SavedHearing saved(u"numbered-%1"_s.arg(n), LocalDateTime(QDate(2025, 1, 1).addDays(n), 9, 0),
                                 Json{{"customerName", JsonUtil::toStd(u"回答 %1"_s.arg(n))}}, Json::object());
        list.push_back(saved.toJson());
    }
    store.setValue(HearingStorage::kStorageKey.toString(), text(list));
}

} // namespace

// The saved answers list and the detail page, through their controls.
class TestSavedAnswersScreens final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rowsOfBothKinds();
    void emptyAndUnreadableLists();
    void searchAndKindFilter();
    void searchBarStandsStillWhileTheCountShrinks();
    void searchKeepsTheCurrentRowAndTheButtonsOnTheirRows();
    void sortIndicatorPointsTheWayTheRowsRun();
    void deleteEachKind_data();
    void deleteEachKind();
    void attachmentsDialog();
    void attachmentButtonsFollowTheDisk();
    void rowButtonsStayInViewAtEveryWidth();
    void phoneNumbersStandOnOneLine_data();
    void phoneNumbersStandOnOneLine();
    void listByKeyboardAlone();
    void rowActionsForAccessibilityClients();
    void backupAndRestoreFromTheAppBar();
    void pageClosedWhileLoadingReceivesNothing();
    void otherCopysSaveShowsOnActivation();
    void reloadKeepsTheReadersPlace();
    void detailOpensOnlyDocumentsAndPictures_data();
    void detailOpensOnlyDocumentsAndPictures();
    void detailExportCancelled();
    void rowChangedByAnotherCopy_data();
    void rowChangedByAnotherCopy();
    void wholeLifeOfAnInterview();

private:
    // Asked anew after each navigation, since a pushed or closed page changes the answer.
    QWidget *top() const { return m_fixture->stack()->topPage(); }
    // Opens the list from the home screen and waits for its rows.
    SavedHearingsListScreen *openList();
    // The button `name` of view row `row`, once the table has made it.
    QPushButton *rowButton(SavedHearingsListScreen *list, int row, const QString &name);
    // The texts come from the table's own model, which is sorted and filtered, so `row` counts
    // what the user sees and is not an index into the source model.
    QStringList row(SavedHearingsListScreen *list, int row) const;
    // From the basic information page of an interview without a plot through
    // every page to "保存する", answering the question titled `dialogTitle`
    // with "出力しない".
    void saveWithoutPlot(const QString &dialogTitle);

    std::unique_ptr<GuiFixture> m_fixture;
    std::unique_ptr<FakeProcessLauncher> m_launcher;
};

void TestSavedAnswersScreens::init()
{
    m_fixture = std::make_unique<GuiFixture>(kToday);
    m_launcher = std::make_unique<FakeProcessLauncher>();
}

void TestSavedAnswersScreens::cleanup()
{
    m_fixture.reset();
    m_launcher.reset();
}

SavedHearingsListScreen *TestSavedAnswersScreens::openList()
{
    // The button is on the home page at the bottom of the stack, so a test that opens the list
    // twice first closes the page it has.
    GuiTest::click(m_fixture->stack()->firstPage(), u"openSavedAnswersButton"_s);
    // The result of the wait is not used: after a timeout the pointer is null if the page never
    // came to the top, which is why the callers verify it before going on.
    SavedHearingsListScreen *list = nullptr;
    (void)QTest::qWaitFor([&] {
        list = qobject_cast<SavedHearingsListScreen *>(top());
        return list && !list->isLoading();
    });
    GuiTest::flushEvents();
    return list;
}

QPushButton *TestSavedAnswersScreens::rowButton(SavedHearingsListScreen *list, int row, const QString &name)
{
    // Both columns that hold buttons are searched, since the caller gives only a name. A button
    // that exists but is not visible yet keeps the wait going, so after a timeout the result is
    // null if none was found, but may also be a hidden button.
    QPushButton *button = nullptr;
    (void)QTest::qWaitFor([&] {
        for (const int column : {int(SavedAnswersModel::Attachments), int(SavedAnswersModel::Actions)}) {
            if (QWidget *cell = list->table()->rowButtons(row, column)) {
                if ((button = cell->findChild<QPushButton *>(name)))
                    return button->isVisible();
            }
        }
        return false;
    });
    return button;
}

QStringList TestSavedAnswersScreens::row(SavedHearingsListScreen *list, int row) const
{
    QStringList cells;
    const QAbstractItemModel *shown = list->table()->model();
    // Stops before Actions, the column of the row's buttons. The seven texts left are kind, name,
    // phone, site, time, step and attachment count, so at(4) is the time.
    for (int column = 0; column < SavedAnswersModel::Actions; ++column)
        cells << shown->index(row, column).data().toString();
    return cells;
}

void TestSavedAnswersScreens::saveWithoutPlot(const QString &dialogTitle)
{
    // Each step names the button to press and the page class expected next, so a page that refuses
    // to let go is reported where it happens.
    GuiTest::goTo(*m_fixture, u"basic-next"_s, "LandSearchPreferenceScreen");
    GuiTest::goTo(*m_fixture, u"search-next"_s, "PlanOverviewScreen");
    GuiTest::goTo(*m_fixture, u"plan-next"_s, "HearingRequestScreen");
    GuiTest::goTo(*m_fixture, u"wish-next"_s, "HearingRequestStep2Screen");
    GuiTest::goTo(*m_fixture, u"wish2-next"_s, "ConfirmationScreen");
    GuiTest::click(top(), u"confirm-next"_s);
    AppDialog *saved = GuiTest::waitForDialog(&m_fixture->app(), dialogTitle);
    // A failed QVERIFY returns from this helper only, not from the test that called it. Callers
    // therefore check QTest::currentTestFailed() straight after the call.
    QVERIFY(saved);
    QVERIFY(GuiTest::answer(saved, u"出力しない"_s));
    // Depth 1 is the home page alone: the answer closes every page of the interview, and
    // openList() can be used again.
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);
}

void TestSavedAnswersScreens::rowsOfBothKinds()
{
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    QCOMPARE(list->table()->model()->rowCount(), 2);
    QCOMPARE(row(list, 0), (QStringList{u"保存済"_s, u"山田 太郎"_s, u"090-1234-5678"_s, u"横浜市青葉区"_s,
                                        u"2025年3月7日 09:05"_s, u"-"_s, u"2件"_s}));
    // 計画地なし comes from projectSiteMissing and 土地条件 from the step land_condition. The draft has an
    // empty second form, hence no attachments.
    QCOMPARE(row(list, 1), (QStringList{u"一時保存"_s, u"お名前未入力"_s, u"09011112222"_s, u"計画地なし"_s,
                                        u"2025年3月6日 18:30"_s, u"土地条件"_s, u"0件"_s}));
    // The first number is the whole list, the second what the search and the kind filter let
    // through; a search that hides one row makes it 2件中 1件.
    QCOMPARE(list->findChild<QLabel *>(u"savedCount"_s)->text(), u"2件中 2件を表示"_s);

    // A saved interview is edited or looked at, a draft resumed.
    QVERIFY(rowButton(list, 0, u"rowEdit"_s));
    QVERIFY(rowButton(list, 0, u"rowDetail"_s));
    QVERIFY(rowButton(list, 0, u"rowDelete"_s));
    // Absence is looked up directly in the cell. rowButton() would wait for its whole timeout
    // before it gave null, and the calls above have already seen this row's buttons made.
    QVERIFY(!list->table()->rowButtons(0, SavedAnswersModel::Actions)->findChild<QPushButton *>(u"rowResume"_s));
    QVERIFY(rowButton(list, 1, u"rowResume"_s));
    QVERIFY(!list->table()->rowButtons(1, SavedAnswersModel::Actions)->findChild<QPushButton *>(u"rowEdit"_s));
    QCOMPARE(rowButton(list, 1, u"rowResume"_s)->accessibleName(), u"お名前未入力の一時保存を再開"_s);

    // A draft saved at the land condition step resumes on the basic information page.
    rowButton(list, 1, u"rowResume"_s)->click();
    QTRY_VERIFY(qobject_cast<BasicInfoScreen *>(top()));
    QCOMPARE(GuiTest::fieldText(top(), u"basic-phone"_s), u"090-1111-2222"_s);
}

void TestSavedAnswersScreens::emptyAndUnreadableLists()
{
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    QTRY_VERIFY(list->findChild<QWidget *>(u"savedEmpty"_s)->isVisible());
    // With nothing to search, the field is hidden along with the rows.
    QVERIFY(!list->findChild<QWidget *>(u"savedSearch"_s)->isVisible());
    // The message stands whole at every width the window takes.
    auto *empty = list->findChild<QLabel *>(u"savedEmpty"_s);
    for (const int width : {1024, 1280, 1920}) {
        m_fixture->app().window()->resize(width, 720);
        GuiTest::flushEvents();
        // The text counts as one line if its unwrapped width fits the label. Two here only means
        // more than one, which is enough to fail the next check.
        const int lines = empty->fontMetrics().horizontalAdvance(empty->text()) <= empty->width() ? 1 : 2;
        QVERIFY2(lines == 1, qPrintable(u"wrapped at %1"_s.arg(width)));
        // heightForWidth() is the height the text needs at the label's present width; anything
        // less would cut it off.
        QVERIFY2(empty->height() >= empty->heightForWidth(empty->width()), qPrintable(u"clipped at %1"_s.arg(width)));
    }
    m_fixture->app().window()->resize(1280, 720);
    m_fixture->stack()->closeTop();
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);

    // An array broken off inside its first object, so it cannot be parsed. The page must report
    // this and leave the bytes alone: writing an empty list over them would destroy what might
    // still be recovered.
    const QByteArray unreadable = "[{\"id\":";
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), unreadable);
    list = openList();
    QVERIFY(list);
    QTRY_VERIFY(list->findChild<QWidget *>(u"savedLoadError"_s)->isVisible());
    QCOMPARE(m_fixture->store().value(HearingStorage::kStorageKey.toString()), unreadable);

    // Mended elsewhere (a restored backup): "再読み込み" shows it.
    storeOneOfEach(m_fixture->store());
    GuiTest::click(list, u"savedReload"_s);
    QTRY_VERIFY(!list->isLoading() && list->table()->isVisible());
    QCOMPARE(list->table()->model()->rowCount(), 2);
}

void TestSavedAnswersScreens::searchAndKindFilter()
{
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    // Opening the list moved the stored lists into rows; from here on
    // nothing is written.
    const int writesAfterOpening = m_fixture->store().writeCount();
    auto *count = list->findChild<QLabel *>(u"savedCount"_s);

    GuiTest::typeText(list->findChild<QLineEdit *>(u"savedSearch"_s), u"ﾔﾏﾀﾞ"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(count->text(), u"2件中 1件を表示"_s);
    QCOMPARE(row(list, 0).at(1), u"山田 太郎"_s);

    // A search that leaves no row says so in place of the table.
    auto *noMatch = list->findChild<QLabel *>(u"savedNoMatch"_s);
    QVERIFY(!noMatch->isVisible());
    list->findChild<QLineEdit *>(u"savedSearch"_s)->clear();
    GuiTest::typeText(list->findChild<QLineEdit *>(u"savedSearch"_s), u"横浜市港北区"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 0);
    QCOMPARE(count->text(), u"2件中 0件を表示"_s);
    QVERIFY(noMatch->isVisible());
    QVERIFY(!list->table()->isVisible());
    QVERIFY(list->findChild<QLineEdit *>(u"savedSearch"_s)->isVisible());

    list->findChild<QLineEdit *>(u"savedSearch"_s)->clear();
    QVERIFY(!noMatch->isVisible());
    QVERIFY(list->table()->isVisible());
    GuiTest::typeText(list->findChild<QLineEdit *>(u"savedSearch"_s), u"２２２２"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(row(list, 0).at(0), u"一時保存"_s);

    list->findChild<QLineEdit *>(u"savedSearch"_s)->clear();
    GuiTest::click(list, u"savedKind-saved"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(row(list, 0).at(0), u"保存済"_s);
    GuiTest::click(list, u"savedKind-all"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 2);

    // Oldest first after a click on the time column's header.
    QHeaderView *header = list->table()->horizontalHeader();
    const int x = header->sectionViewportPosition(SavedAnswersModel::UpdatedAt) + 20;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QTRY_COMPARE(row(list, 0).at(0), u"一時保存"_s);
    // Nothing of this was written.
    QCOMPARE(m_fixture->store().writeCount(), writesAfterOpening);
}

// A search that keeps the current row keeps it current and selected; one
// that removes it leaves no row current. The buttons on screen are always
// those of the rows they stand on, and act on them, as rows come and go.
void TestSavedAnswersScreens::searchKeepsTheCurrentRowAndTheButtonsOnTheirRows()
{
    QList<int> numbers;
    for (int n = 0; n < 40; ++n)
        numbers << n;
    storeNumbered(m_fixture->store(), numbers);
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    auto *search = list->findChild<QLineEdit *>(u"savedSearch"_s);
    const auto currentName = [table] {
        return table->currentIndex().isValid()
                   ? table->model()->index(table->currentIndex().row(), SavedAnswersModel::Name).data().toString()
                   : QString();
    };
    // Newest first: "回答 39" … ; "回答 21" is the 19th row.
    table->setCurrentIndex(table->model()->index(18, SavedAnswersModel::Name));
    QCOMPARE(currentName(), u"回答 21"_s);

    const auto buttonsMatchTheirRows = [&] {
        for (int row = 0; row < table->model()->rowCount() && table->rowViewportPosition(row) < table->viewport()->height();
             ++row) {
            QWidget *cell = table->rowButtons(row, SavedAnswersModel::Actions);
            if (!cell || !cell->isVisible())
                return false;
            const QString name = table->model()->index(row, SavedAnswersModel::Name).data().toString();
            if (cell->findChild<QPushButton *>(u"rowDelete"_s)->accessibleName() != name + u"さんの回答を削除"_s
                || cell->geometry() != table->visualRect(table->model()->index(row, SavedAnswersModel::Actions)))
                return false;
        }
        return true;
    };
    for (const QString &typed : {u"2"_s, u"21"_s}) {
        GuiTest::typeText(search, typed.right(1));
        QTRY_VERIFY(buttonsMatchTheirRows());
        QCOMPARE(currentName(), u"回答 21"_s);
        QVERIFY(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
    }
    // "回答 3" is not among those of "21": the current row went with it.
    search->clear();
    GuiTest::typeText(search, u"3"_s);
    QTRY_VERIFY(buttonsMatchTheirRows());
    QCOMPARE(currentName(), QString());
    QCOMPARE(table->model()->rowCount(), 13); // 3, 13, 23, 30–39
    // The button of the first row found deletes that row.
    rowButton(list, 1, u"rowDelete"_s)->click();
    AppDialog *dialog = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(dialog);
    QCOMPARE(GuiTest::dialogMessage(dialog), u"「回答 38」の回答を削除しますか？"_s);
    QVERIFY(GuiTest::answer(dialog, u"キャンセル"_s));
    search->clear();
    QTRY_VERIFY(buttonsMatchTheirRows());
    QCOMPARE(table->model()->rowCount(), 40);
}

// The heading of the sorted column points the way its rows run: down (▼)
// while newest first, up (▲) once oldest first; other headings show none.
void TestSavedAnswersScreens::sortIndicatorPointsTheWayTheRowsRun()
{
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    auto *header = qobject_cast<SavedAnswersTableHeader *>(list->table()->horizontalHeader());
    QVERIFY(header);
    // Drawn by the style the program uses, whichever way it draws each.
    const auto shownUp = [header] {
        return SavedAnswersTableHeader::drawsUp(header->style(), header->sortIndicatorShown(SavedAnswersModel::UpdatedAt));
    };
    QVERIFY(!shownUp());
    QCOMPARE(header->sortIndicatorShown(SavedAnswersModel::Name), QStyleOptionHeader::None);
    QCOMPARE(row(list, 0).at(0), u"保存済"_s); // today's, before yesterday's draft
    const int x = header->sectionViewportPosition(SavedAnswersModel::UpdatedAt) + 20;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QTRY_COMPARE(row(list, 0).at(0), u"一時保存"_s);
    QVERIFY(shownUp());
    // The two indicators are drawn as two different arrows.
    QVERIFY(SavedAnswersTableHeader::drawsUp(header->style(), QStyleOptionHeader::SortUp)
            != SavedAnswersTableHeader::drawsUp(header->style(), QStyleOptionHeader::SortDown));
}

// "12件中 12件を表示" turning into "12件中 1件を表示" moves nothing beside it.
void TestSavedAnswersScreens::searchBarStandsStillWhileTheCountShrinks()
{
    Json saved = Json::array();
    for (int i = 0; i < 12; ++i)
        saved.push_back(SavedHearing(u"saved-%1"_s.arg(i), kToday,
                                     Json{{"customerName", JsonUtil::toStd(u"利用者 %1号"_s.arg(i))}}, Json::object())
                            .toJson());
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), text(saved));
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    auto *search = list->findChild<QLineEdit *>(u"savedSearch"_s);
    auto *saveKind = list->findChild<QWidget *>(u"savedKind-saved"_s);
    const QRect searchBefore = search->geometry();
    const QRect chipBefore = saveKind->geometry();

    GuiTest::typeText(search, u"利用者 7号"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(list->findChild<QLabel *>(u"savedCount"_s)->text(), u"12件中 1件を表示"_s);
    GuiTest::flushEvents();
    QCOMPARE(search->geometry(), searchBefore);
    QCOMPARE(saveKind->geometry(), chipBefore);
    // Wide enough for its words on one line, before and after.
    for (const QString &shown : {u"12件中 12件を表示"_s, u"12件中 1件を表示"_s}) {
        auto *count = list->findChild<QLabel *>(u"savedCount"_s);
        count->setText(shown);
        GuiTest::flushEvents();
        QVERIFY2(count->contentsRect().width() >= qCeil(QFontMetricsF(count->font()).horizontalAdvance(shown)),
                 qPrintable(u"%1 in %2"_s.arg(shown).arg(count->contentsRect().width())));
    }
}

void TestSavedAnswersScreens::deleteEachKind_data()
{
    // `row` is the view row, 0 for the saved interview and 1 for the draft. An empty answer stands
    // for a click outside the dialog, an empty message for a case in which nothing may change.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    const QString savedQuestion = u"「山田 太郎」の回答を削除しますか？"_s;
    // The draft has no name to show, so its question identifies it by the phone digits it is filed
    // under.
    const QString draftQuestion = u"「09011112222」の一時保存を削除しますか？"_s;
    QTest::newRow("saved, deleted") << 0 << u"削除"_s << savedQuestion << u"削除しました"_s;
    QTest::newRow("saved, cancelled") << 0 << u"キャンセル"_s << savedQuestion << QString();
    QTest::newRow("draft, deleted") << 1 << u"削除"_s << draftQuestion << u"一時保存を削除しました"_s;
    QTest::newRow("draft, dismissed") << 1 << QString() << draftQuestion << QString();
}

void TestSavedAnswersScreens::deleteEachKind()
{
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, message);
    storeOneOfEach(m_fixture->store());
    const QString lifestyleKey = LifestyleDraftStore::keyFor(u"common"_s);
    m_fixture->store().setValue(lifestyleKey, "{\"stage\":\"basic_info\"}");
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    rowButton(list, row, u"rowDelete"_s)->click();
    AppDialog *dialog = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(dialog);
    // (A draft's question reads its record for the name as stored.)
    const int writesBefore = m_fixture->store().writeCount();
    const int readsBefore = m_fixture->store().readCount();
    QCOMPARE(GuiTest::dialogMessage(dialog), question);
    if (answer.isEmpty()) {
        GuiTest::clickOutside(dialog);
        QTRY_VERIFY(!GuiTest::openDialog(&m_fixture->app()));
    } else {
        QVERIFY(GuiTest::answer(dialog, answer));
    }

    if (message.isEmpty()) {
        GuiTest::flushEvents();
        QCOMPARE(m_fixture->store().writeCount(), writesBefore);
        QCOMPARE(m_fixture->store().readCount(), readsBefore); // no reload either
        QCOMPARE(list->table()->model()->rowCount(), 2);
        return;
    }
    QVERIFY(GuiTest::waitForSnack(list, message));
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(this->row(list, 0).at(0), row == 0 ? u"一時保存"_s : u"保存済"_s);
    QCOMPARE(m_fixture->store().text(row == 0 ? HearingStorage::kStorageKey.toString()
                                              : DraftHearingStorage::kStorageKey.toString()),
             row == 0 ? u"[]"_s : u"{}"_s);
    // The machine's lifestyle draft is not the telephone draft.
    QCOMPARE(m_fixture->store().value(lifestyleKey), QByteArray("{\"stage\":\"basic_info\"}"));
}

void TestSavedAnswersScreens::attachmentsDialog()
{
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);

    // The draft has none: a message, no dialog.
    rowButton(list, 1, u"rowAttachments"_s)->click();
    QVERIFY(GuiTest::waitForSnack(list, u"添付資料はありません"_s));
    QVERIFY(!GuiTest::openDialog(&m_fixture->app()));

    rowButton(list, 0, u"rowAttachments"_s)->click();
    AppDialog *dialog = GuiTest::waitForDialog(&m_fixture->app(), u"添付資料（2件）"_s);
    QVERIFY(dialog);
    // Cards are numbered from 0 after the blank paths are dropped, so card 1 is the fourth stored
    // path and not the second.
    QWidget *second = dialog->findChild<QWidget *>(u"attachmentCard-1"_s);
    QVERIFY(second);
    QStringList texts;
    for (const QLabel *label : second->findChildren<QLabel *>())
        texts << label->text();
    // contains() compares whole strings, so the file name and the full path each need a label of
    // their own.
    QVERIFY2(texts.contains(u"測量図.png"_s) && texts.contains(kSavedPaths[1]), qPrintable(texts.join(u'|')));
    // Each button says which file it is for.
    QCOMPARE(second->findChild<QPushButton *>(u"attachmentOpen"_s)->accessibleName(), u"測量図.pngを開く"_s);
    QCOMPARE(second->findChild<QPushButton *>(u"attachmentFolder"_s)->accessibleName(),
             u"測量図.pngのフォルダを開く"_s);
    QVERIFY(GuiTest::answer(dialog, u"閉じる"_s));
}

// 開く and フォルダ as the disk has the file: the folder with the file
// selected, the folder alone once the file is gone, and a message (never a
// file manager opened somewhere else) once its folder is gone too.
void TestSavedAnswersScreens::attachmentButtonsFollowTheDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Three states of the disk, one for each card: card 0 has its file, card 1 has only the
    // folder, and card 2 has neither, because 古い資料 is never created.
    const QString present = dir.filePath(u"公図.pdf"_s);
    QFile file(present);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString removed = dir.filePath(u"測量図.png"_s);
    const QString folderGone = dir.filePath(u"古い資料/謄本.pdf"_s);
    const SavedHearing saved(u"saved-1"_s, kToday, Json{{"customerName", "山田 太郎"}},
                             Json{{"landAttachments", Json{JsonUtil::toStd(present), JsonUtil::toStd(removed),
                                                           JsonUtil::toStd(folderGone)}}});
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), text(Json::array({saved.toJson()})));
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    rowButton(list, 0, u"rowAttachments"_s)->click();
    AppDialog *dialog = GuiTest::waitForDialog(&m_fixture->app(), u"添付資料（3件）"_s);
    QVERIFY(dialog);
    const auto button = [dialog](int card, const QString &name) {
        return dialog->findChild<QWidget *>(u"attachmentCard-%1"_s.arg(card))->findChild<QPushButton *>(name);
    };

    button(0, u"attachmentOpen"_s)->click();
    button(0, u"attachmentFolder"_s)->click();
    button(1, u"attachmentOpen"_s)->click();
    QTRY_COMPARE(m_launcher->requests().size(), 3);
    // Brought into the type that FolderOpening returns, so that program and arguments are compared
    // together.
    const auto request = [this](int i) {
        const FakeProcessLauncher::Request &r = m_launcher->requests().at(i);
        return FolderOpening::Command{r.program, r.arguments};
    };
    // The requests stand in the order of the clicks. For a file that exists, 開く asks for the
    // folder with the file selected and フォルダ for the folder alone; for the missing file, 開く falls
    // back to the folder alone.
    QCOMPARE(request(0), FolderOpening::containingFolder(present));
    QCOMPARE(request(1), FolderOpening::folderOnly(present));
    QCOMPARE(request(2), FolderOpening::folderOnly(removed));

    button(2, u"attachmentOpen"_s)->click();
    QVERIFY(GuiTest::waitForSnack(list, u"フォルダを開けませんでした"_s));
    button(2, u"attachmentFolder"_s)->click();
    // Still the three from before: neither button of the card without a folder started a program.
    QCOMPARE(m_launcher->requests().size(), 3);

    // The buttons leave the dialog open; a start that fails says so.
    QCOMPARE(GuiTest::openDialog(&m_fixture->app()), dialog);
    // From here the fake launcher reports that the program did not start, although the folder is
    // there, so the message comes from the failed start and not from the check of the disk.
    m_launcher->setStarts(false);
    button(0, u"attachmentFolder"_s)->click();
    QVERIFY(GuiTest::waitForSnack(list, u"フォルダを開けませんでした"_s));
    QVERIFY(GuiTest::answer(dialog, u"閉じる"_s));
}

// At 1024 × 600 every row's buttons are inside the table's view, the columns
// of text giving way; narrower still, the table scrolls sideways, with Shift
// and the wheel too.
void TestSavedAnswersScreens::rowButtonsStayInViewAtEveryWidth()
{
    storeOneOfEach(m_fixture->store());
    m_fixture->app().window()->resize(1024, 600);
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    GuiTest::flushEvents();
    // A maximum of 0 means that the columns fit the view and there is nothing to scroll.
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    for (const auto &[row, name] : {std::pair{0, u"rowDelete"_s}, std::pair{0, u"rowDetail"_s},
                                    std::pair{1, u"rowDelete"_s}, std::pair{1, u"rowResume"_s}}) {
        QPushButton *button = rowButton(list, row, name);
        QVERIFY2(button, qPrintable(name));
        // The button's coordinates are relative to its own parent, so its corner is first mapped
        // into the viewport. mapTo() requires the viewport to be an ancestor of the button.
        const QRect inView(button->mapTo(table->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(table->viewport()->rect().contains(inView),
                 qPrintable(u"%1 of row %2 at x %3..%4, view %5 wide"_s.arg(name)
                                .arg(row)
                                .arg(inView.left())
                                .arg(inView.right())
                                .arg(table->viewport()->width())));
    }

    m_fixture->app().window()->resize(760, 600);
    GuiTest::flushEvents();
    QScrollBar *sideways = table->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    // Starting at the left edge, any move to the right shows as a value above 0.
    QCOMPARE(sideways->value(), 0);
    const QPointF at = table->viewport()->rect().center();
    // An angle of -120 is one notch of an ordinary wheel, given on the vertical axis. With Shift
    // held, the table has to turn it into sideways scrolling.
    QWheelEvent wheel(at, table->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(table->viewport(), &wheel);
    QVERIFY(sideways->value() > 0);
    m_fixture->app().window()->resize(1280, 720);
}

void TestSavedAnswersScreens::phoneNumbersStandOnOneLine_data()
{
    QTest::addColumn<QString>("phone");
    QTest::newRow("ascii") << u"090-1234-5678"_s;
    // The hyphen key in kana mode gives full-width dashes (the field keeps them).
    QTest::newRow("kana input") << u"090－1234－5678"_s;
    QTest::newRow("international") << u"+81 90-1234-5678"_s;
}

// A number is read at a glance only when it is not broken over two lines.
void TestSavedAnswersScreens::phoneNumbersStandOnOneLine()
{
    QFETCH(QString, phone);
    const SavedHearing saved(u"saved-1"_s, kToday, Json{{"customerName", "山田 太郎"}, {"phone", JsonUtil::toStd(phone)}},
                             Json::object());
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), text(Json::array({saved.toJson()})));
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    const QModelIndex cell = table->model()->index(0, SavedAnswersModel::Telephone);
    QCOMPARE(cell.data().toString(), phone);
    // The width the cell's text takes on one line, with the style's padding
    // and margins, as the table's delegate measures it.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.widget = table;
    const int needed = table->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
    QVERIFY2(needed <= table->columnWidth(SavedAnswersModel::Telephone),
             qPrintable(u"%1 needs %2, the column is %3 wide"_s.arg(phone)
                            .arg(needed)
                            .arg(table->columnWidth(SavedAnswersModel::Telephone))));
}

// The list as a keyboard and a screen reader use it: the arrows move between
// rows, Enter opens, Delete asks, the menu key offers every action of the row
// and the sort orders, and Tab leaves the table.
void TestSavedAnswersScreens::listByKeyboardAlone()
{
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    table->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(table->hasFocus());
    // The row the keys act on shows from the start.
    QVERIFY(table->currentIndex().isValid());
    QVERIFY(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
    table->setCurrentIndex(table->model()->index(0, SavedAnswersModel::Name));

    // Down to the draft and back; left and right stay on the row.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(table->currentIndex().row(), 0);

    // Delete asks; cancelled, nothing is gone.
    QTest::keyClick(table, Qt::Key_Delete);
    AppDialog *ask = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(ask);
    QVERIFY(GuiTest::answer(ask, u"キャンセル"_s));
    QTRY_VERIFY(!GuiTest::openDialog(&m_fixture->app()));

    // The menu key (the platform makes it a context menu request): every
    // action of the row, each named for a screen reader, and the sort orders
    // of the headings.
    table->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(table, &menuKey);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = table->findChild<QMenu *>(u"savedRowMenu"_s)) && menu->isVisible());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{u"添付資料を開く"_s, u"修正"_s, u"詳細"_s, u"削除"_s, QString(), u"並べ替え"_s}));
    QAccessibleInterface *menuInterface = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(menuInterface);
    QCOMPARE(menuInterface->childCount(), 6);
    QCOMPARE(menuInterface->child(0)->text(QAccessible::Name), u"添付資料を開く"_s);
    QVERIFY(menuInterface->child(0)->actionInterface());
    QMenu *sort = menu->findChild<QMenu *>(u"savedSortMenu"_s);
    QVERIFY(sort);
    QAction *byName = sort->findChild<QAction *>(u"sort-%1-up"_s.arg(int(SavedAnswersModel::Name)));
    if (!byName) {
        for (QAction *action : sort->actions()) {
            if (action->objectName() == u"sort-%1-up"_s.arg(int(SavedAnswersModel::Name)))
                byName = action;
        }
    }
    QVERIFY(byName);
    byName->trigger();
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(SavedAnswersModel::Name));
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    menu->close();
    // A menu once hidden is gone, not kept for each right click.
    QTRY_VERIFY(!table->findChild<QMenu *>(u"savedRowMenu"_s));

    // Delete chosen in the menu asks; cancelled, the focus is back on the
    // row, ready for the next key. (The closed menu leaves the window
    // without an active focus for a moment; the dialog must not take that
    // for "nowhere".)
    table->setFocus();
    QCOMPARE(table->window()->focusWidget(), table);
    const QModelIndex asked = table->currentIndex();
    QContextMenuEvent again(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(table, &again);
    QTRY_VERIFY((menu = table->findChild<QMenu *>(u"savedRowMenu"_s)) && menu->isVisible());
    QAction *deleteEntry = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == u"menuDelete")
            deleteEntry = action;
    }
    QVERIFY(deleteEntry);
    menu->setActiveAction(deleteEntry);
    QTest::keyClick(menu, Qt::Key_Return);
    ask = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(ask);
    QTest::keyClick(ask, Qt::Key_Escape);
    QTRY_VERIFY(!GuiTest::openDialog(&m_fixture->app()));
    QCOMPARE(table->window()->focusWidget(), table);
    QCOMPARE(table->currentIndex(), asked);
#ifndef Q_OS_WIN
    // Shift+F10 too.
    QTest::keyClick(table, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY((menu = table->findChild<QMenu *>(u"savedRowMenu"_s)) && menu->isVisible());
    menu->close();
#endif

    // Enter on the saved interview opens its detail page.
    table->setFocus();
    const int saved = table->sourceRow(0) == 0 ? 0 : 1;
    table->setCurrentIndex(table->model()->index(saved, SavedAnswersModel::Name));
    QTest::keyClick(table, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<SavedHearingDetailScreen *>(top()));
    m_fixture->stack()->closeTop();
    QTRY_COMPARE(top(), list);

    // Tab leaves the table for the next control.
    table->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(table->window()));
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Tab);
    QTRY_VERIFY(!table->hasFocus());
}

void TestSavedAnswersScreens::rowActionsForAccessibilityClients()
{
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    QCOMPARE(table->sourceRow(0), 0); // newest first: 山田 太郎, then the draft
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table);
    QVERIFY(view);
    QCOMPARE(view->role(), QAccessible::Table);
    QAccessibleTableInterface *grid = view->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->columnCount(), int(SavedAnswersModel::ColumnCount));

    // The headings first, then the cells row by row, as the view counts
    // them in its focus events.
    const int columns = SavedAnswersModel::ColumnCount;
    QAccessibleInterface *heading = view->child(SavedAnswersModel::Name);
    QVERIFY(heading);
    QCOMPARE(heading->role(), QAccessible::ColumnHeader);
    QCOMPARE(heading->text(QAccessible::Name), u"お名前"_s);
    QAccessibleInterface *name = grid->cellAt(0, SavedAnswersModel::Name);
    QVERIFY(name);
    QCOMPARE(name->role(), QAccessible::Cell);
    QCOMPARE(name->text(QAccessible::Name), u"山田 太郎"_s);
    QCOMPARE(name->parent(), view);
    QCOMPARE(view->indexOfChild(name), columns + int(SavedAnswersModel::Name));
    QCOMPARE(view->child(columns + int(SavedAnswersModel::Name)), name);

    // Wherever the focus stands on a row, the row's actions are at hand,
    // each named with its row.
    const QString yamada = u"山田 太郎さんの回答"_s;
    const QString draft = u"お名前未入力の一時保存"_s;
    // In the order of the row's buttons on screen, the attachments first.
    const QStringList yamadaActions{yamada + u"の添付資料を開く"_s, yamada + u"を修正"_s, yamada + u"の詳細を見る"_s,
                                    yamada + u"を削除"_s};
    QCOMPARE(name->actionInterface()->actionNames(), yamadaActions);
    QCOMPARE(grid->cellAt(1, SavedAnswersModel::Kind)->actionInterface()->actionNames(),
             (QStringList{draft + u"の添付資料を開く"_s, draft + u"を再開"_s, draft + u"を削除"_s}));
    // Tab from the table meets the same buttons in the same order.
    table->setFocus(Qt::TabFocusReason);
    QStringList tabbed;
    for (qsizetype i = 0; i < yamadaActions.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabbed << QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name);
    }
    QCOMPARE(tabbed, yamadaActions);

    // The buttons' cell is not empty: it holds its buttons.
    QVERIFY(rowButton(list, 0, u"rowDelete"_s));
    QAccessibleInterface *buttons = grid->cellAt(0, SavedAnswersModel::Actions);
    QCOMPARE(buttons->text(QAccessible::Name),
             yamada + u"を修正、"_s + yamada + u"の詳細を見る、"_s + yamada + u"を削除"_s);
    QStringList buttonNames;
    for (int i = 0; i < buttons->childCount(); ++i) {
        QCOMPARE(buttons->indexOfChild(buttons->child(i)), i);
        QCOMPARE(buttons->child(i)->role(), QAccessible::Button);
        buttonNames << buttons->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(buttonNames, (QStringList{yamada + u"を修正"_s, yamada + u"の詳細を見る"_s, yamada + u"を削除"_s}));
    QCOMPARE(grid->cellAt(1, SavedAnswersModel::Attachments)->child(0)->text(QAccessible::Name),
             draft + u"の添付資料を開く"_s);

    // An action does what its button does.
    name->actionInterface()->doAction(yamada + u"を削除"_s);
    AppDialog *ask = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(ask);
    QCOMPARE(GuiTest::dialogMessage(ask), u"「山田 太郎」の回答を削除しますか？"_s);
    QVERIFY(GuiTest::answer(ask, u"キャンセル"_s));
    QTRY_VERIFY(!GuiTest::openDialog(&m_fixture->app()));
    name->actionInterface()->doAction(yamada + u"の詳細を見る"_s);
    QTRY_VERIFY(qobject_cast<SavedHearingDetailScreen *>(top()));
    m_fixture->stack()->closeTop();
    QTRY_COMPARE(top(), list);

    // A heading sorts when pressed, as when clicked: ascending, then the
    // other way.
    QVERIFY(heading->actionInterface());
    heading->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(SavedAnswersModel::Name));
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    heading->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // A row deleted through its action: the table shrinks, and no cell
    // speaks for a row that is gone.
    const int draftRow = table->sourceRow(0) == 1 ? 0 : 1;
    const QAccessible::Id lastCell = QAccessible::uniqueId(grid->cellAt(1, SavedAnswersModel::Name));
    grid->cellAt(draftRow, SavedAnswersModel::Name)->actionInterface()->doAction(draft + u"を削除"_s);
    ask = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(ask);
    QVERIFY(GuiTest::answer(ask, u"削除"_s));
    QTRY_COMPARE(grid->rowCount(), 1);
    QVERIFY(!grid->cellAt(1, SavedAnswersModel::Name));
    const QAccessibleInterface *kept = QAccessible::accessibleInterface(lastCell);
    QVERIFY(!kept || !kept->isValid());
    QCOMPARE(grid->cellAt(0, SavedAnswersModel::Name)->text(QAccessible::Name), u"山田 太郎"_s);
}

void TestSavedAnswersScreens::backupAndRestoreFromTheAppBar()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Backup and restore work on a database file, so for this test an SQLite store takes the place
    // of the fixture's in-memory one.
    SqlitePreferencesStore database(dir.filePath(u"data/preferences.sqlite3"_s));
    PreferencesStore::setInstance(&database);
    // Declared after the database and therefore run before it is destroyed, also when a QVERIFY
    // returns early. Pending store work is finished first, while its database still exists; then
    // the fixture's store is put back, so that nothing refers to the dead one.
    const auto restoreStore = qScopeGuard([this] {
        StoreQueues::waitUntilIdle();
        PreferencesStore::setInstance(&m_fixture->store());
    });
    // One string serves as id and as customer name, so each different name becomes a record of its
    // own and none replaces another.
    const auto save = [](const QString &id) {
        HearingFormData record;
        record.customerName = id;
        return awaitStore<void>(
            [&](QObject *c, auto done) { HearingStorage::instance().upsert(SavedHearing::createNew(record, id), c, done); });
    };
    QVERIFY(save(u"山田 太郎"_s));
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    QCOMPARE(list->table()->model()->rowCount(), 1);

    // Saved where the user chose, the extension added.
    const QString chosen = dir.filePath(u"お客様の控え"_s);
    // The fake dialog's answer has to be in place before the click that asks for it.
    m_fixture->dialogs().answerWith(chosen);
    GuiTest::click(list, u"savedBackup"_s);
    AppDialog *saved = GuiTest::waitForDialog(&m_fixture->app(), u"バックアップを保存しました"_s);
    QVERIFY(saved);
    QVERIFY2(GuiTest::dialogMessage(saved).endsWith(QDir::toNativeSeparators(chosen + u".sqlite3"_s)),
             qPrintable(GuiTest::dialogMessage(saved)));
    QVERIFY(QFileInfo::exists(chosen + u".sqlite3"_s));
    const auto &request = m_fixture->dialogs().requests().last();
    // The date in the name is the fixture's 7 March 2025, not that of the machine running the
    // test.
    QVERIFY2(request.suggestedName.endsWith(u"ポラニカのバックアップ_20250307.sqlite3"_s), qPrintable(request.suggestedName));
    QCOMPARE(request.filter.extensions, QStringList{u"sqlite3"_s});
    // The file can be shown where it went.
    QVERIFY(GuiTest::answer(saved, u"フォルダを開く"_s));
    QTRY_COMPARE(m_launcher->requests().size(), 1);
    QVERIFY2(m_launcher->requests().at(0).arguments.join(u' ').contains(QDir::toNativeSeparators(dir.path())),
             qPrintable(m_launcher->requests().at(0).arguments.join(u' ')));

    // A second interview after the backup; the restore takes the list back.
    QVERIFY(save(u"佐藤 花子"_s));
    m_fixture->dialogs().answerOpenWith({chosen + u".sqlite3"_s});
    GuiTest::click(list, u"savedRestore"_s);
    AppDialog *confirm = GuiTest::waitForDialog(&m_fixture->app(), u"バックアップから復元"_s);
    QVERIFY(confirm);
    // The counts describe the chosen file and not the present data: the backup holds one
    // interview, while the store by now has two.
    QVERIFY2(GuiTest::dialogMessage(confirm).contains(u"保存した回答 1件・一時保存 0件"_s),
             qPrintable(GuiTest::dialogMessage(confirm)));
    QVERIFY(GuiTest::answer(confirm, u"復元する"_s));
    AppDialog *restored = GuiTest::waitForDialog(&m_fixture->app(), u"バックアップから復元しました"_s);
    QVERIFY(restored);
    QVERIFY(GuiTest::dialogMessage(restored).contains(QDir::toNativeSeparators(DataBackup::folderFor(database))));
    QVERIFY(GuiTest::answer(restored, u"閉じる"_s));
    // The restore makes the list load again, and the row count means something only once that has
    // ended.
    QTRY_VERIFY(!list->isLoading());
    QCOMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(row(list, 0).at(1), u"山田 太郎"_s);

    // A file that is not ours is refused and changes nothing.
    const QString notes = dir.filePath(u"メモ.sqlite3"_s);
    QFile text(notes);
    QVERIFY(text.open(QIODevice::WriteOnly));
    // The extension is the right one and only the content is wrong, so the refusal has to come
    // from looking into the file.
    text.write("memo\n");
    // Closed so that the text is on the disk before the restore reads it.
    text.close();
    m_fixture->dialogs().answerOpenWith({notes});
    GuiTest::click(list, u"savedRestore"_s);
    AppDialog *refused = GuiTest::waitForDialog(&m_fixture->app(), u"復元できません"_s);
    QVERIFY(refused);
    QCOMPARE(GuiTest::dialogMessage(refused), DataBackupService::kNotOursMessage.toString());
    QVERIFY(GuiTest::answer(refused, u"閉じる"_s));
    QCOMPARE(list->table()->model()->rowCount(), 1);

    // Cancelling the question leaves the data as it is.
    QVERIFY(save(u"鈴木 一郎"_s));
    m_fixture->dialogs().answerOpenWith({chosen + u".sqlite3"_s});
    GuiTest::click(list, u"savedRestore"_s);
    confirm = GuiTest::waitForDialog(&m_fixture->app(), u"バックアップから復元"_s);
    QVERIFY(confirm);
    QVERIFY(GuiTest::answer(confirm, u"キャンセル"_s));
    // Read from the store and not from the page. The restored 山田 太郎 and the new 鈴木 一郎 make 2; had
    // the cancelled restore gone through, there would be 1.
    auto all = awaitStore<QList<SavedHearing>>([](QObject *c, auto done) { HearingStorage::instance().loadAll(c, done); });
    QVERIFY(all);
    QCOMPARE(all.value().size(), 2);
}

void TestSavedAnswersScreens::pageClosedWhileLoadingReceivesNothing()
{
    storeOneOfEach(m_fixture->store());
    auto *list = new SavedHearingsListScreen;
    m_fixture->stack()->push(list);
    // The test has a meaning only if the load is still running when the page is closed.
    QVERIFY(list->isLoading());
    // Turns null when the page is deleted, which lets the test see the deletion without touching a
    // dead object.
    const QPointer<SavedHearingsListScreen> guard(list);
    m_fixture->stack()->closeTop();
    // Both reads and the building of the rows finish; their results go nowhere.
    StoreQueues::waitUntilIdle();
    QThreadPool::globalInstance()->waitForDone();
    GuiTest::flushEvents(6);
    QTRY_VERIFY(!guard);
    QCOMPARE(m_fixture->stack()->depth(), 1);
}

void TestSavedAnswersScreens::otherCopysSaveShowsOnActivation()
{
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    QCOMPARE(list->model()->rowCount(), 0);
    // Another copy of the program saved while this window was in the background.
    storeOneOfEach(m_fixture->store());
    // Taking the activation away and giving it back stands for the user leaving the window and
    // returning.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(list->window());
    QTRY_COMPARE(list->model()->rowCount(), 2);

    // That read moved the stored lists into rows, a change of the store
    // made after the read began: the next return reads once more.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(list->window());
    QTRY_VERIFY(!list->isLoading());

    // Back with nothing changed: nothing is read.
    GuiTest::flushEvents();
    SavedAnswersTable *table = list->table();
    const int draftRow = table->sourceRow(0) == 1 ? 0 : 1;
    table->setCurrentIndex(table->model()->index(draftRow, SavedAnswersModel::Name));
    // Taken after the pending events have run, so no read left over from the last activation is
    // counted against the next one.
    const int readsBefore = m_fixture->store().readCount();
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(list->window());
    // Checked at once, as a load would begin with the activation itself; the flush and the read
    // count then catch one that starts later.
    QVERIFY(!list->isLoading());
    GuiTest::flushEvents();
    QCOMPARE(m_fixture->store().readCount(), readsBefore);

    // Another save meanwhile: read again, the rows kept in view throughout
    // and the draft still the current row, though it moved down.
    const SavedHearing newer(u"saved-2"_s, LocalDateTime(QDate(2025, 3, 8), 8, 0),
                             Json{{"customerName", "佐藤 花子"}, {"phone", "080-2222-3333"}}, Json::object());
    // The stored array is read back, extended and written whole, which keeps saved-1 and changes
    // the store without the page having a part in it.
    Json list2 = Json::parse(m_fixture->store().text(HearingStorage::kStorageKey.toString()).toStdString());
    list2.push_back(newer.toJson());
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), text(list2));
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(list->window());
    QVERIFY(list->isLoading());
    QVERIFY(table->isVisible());
    QTRY_VERIFY(!list->isLoading());
    QVERIFY(table->isVisible());
    QCOMPARE(list->model()->rowCount(), 3);
    QVERIFY(table->currentIndex().isValid());
    // The current index is a view row and has to be translated for the source model. A selection
    // kept by its number would have stayed on row 1, which is now 山田 太郎's saved interview.
    QVERIFY(list->model()->entry(table->sourceRow(table->currentIndex().row())).isDraft());
    QVERIFY(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
}

void TestSavedAnswersScreens::reloadKeepsTheReadersPlace()
{
    QList<int> numbers;
    for (int n = 0; n < 40; ++n)
        numbers.append(n);
    storeNumbered(m_fixture->store(), numbers);
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    SavedAnswersTable *table = list->table();
    const auto nameAt = [list, table](int row) {
        return list->model()->entry(table->sourceRow(row)).displayName;
    };
    // Newest first: "回答 39" stands at the top. The reader scrolled down to
    // "回答 29", half a row into it, and stands on "回答 25".
    QScrollBar *scroll = table->verticalScrollBar();
    scroll->setValue(10 * SavedAnswersTable::kRowHeight + SavedAnswersTable::kRowHeight / 2);
    QCOMPARE(nameAt(table->rowAt(0)), u"回答 29"_s);
    table->setCurrentIndex(table->model()->index(14, SavedAnswersModel::Name));
    QCOMPARE(nameAt(14), u"回答 25"_s);

    // Another copy deletes `gone` while this window is in the background.
    const auto deletedElsewhere = [&](const QList<int> &gone) {
        for (const int n : gone)
            numbers.removeOne(n);
        storeNumbered(m_fixture->store(), numbers);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(list->window());
        QTRY_COMPARE(list->model()->rowCount(), int(numbers.size()));
        QTRY_VERIFY(!list->isLoading());
        GuiTest::flushEvents();
    };

    // Three interviews above, and "回答 25" itself.
    deletedElsewhere({39, 38, 35, 25});
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(list->model()->rowCount(), 36);
    // The same row at the top, as far into it; the row after the deleted one current.
    QCOMPARE(nameAt(table->rowAt(0)), u"回答 29"_s);
    QCOMPARE(table->rowViewportPosition(table->rowAt(0)), -SavedAnswersTable::kRowHeight / 2);
    QCOMPARE(nameAt(table->currentIndex().row()), u"回答 24"_s);

    // The last row deleted: the one before it is current.
    table->setCurrentIndex(table->model()->index(35, SavedAnswersModel::Name));
    QCOMPARE(nameAt(35), u"回答 0"_s);
    deletedElsewhere({0});
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(nameAt(table->currentIndex().row()), u"回答 1"_s);

    // What a search finds is shown from its first row.
    QVERIFY(scroll->value() > 0);
    GuiTest::typeInto(list, u"savedSearch"_s, u"回答 1"_s);
    QCOMPARE(scroll->value(), 0);
    QVERIFY(nameAt(0).contains(u'1'));
}

void TestSavedAnswersScreens::detailOpensOnlyDocumentsAndPictures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    // The decision goes by the last extension, so 図面.pdf.lnk is refused like setup.exe. A name
    // without an extension is refused too.
    const QString refused = u"添付ファイルを開けませんでした: この種類のファイルは開けません（PDF・画像のみ）"_s;
    // The extension is in capitals and must still be recognised.
    QTest::newRow("a picture") << u"写真.JPG"_s << true << QString();
    QTest::newRow("a document") << u"公図.pdf"_s << true << QString();
    // Only the beginning of the message is given; the reason after the colon is left open.
    QTest::newRow("a document since deleted") << u"消えた図面.pdf"_s << false << u"添付ファイルを開けませんでした: "_s;
    QTest::newRow("a program") << u"setup.exe"_s << true << refused;
    QTest::newRow("a shortcut named like a document") << u"図面.pdf.lnk"_s << true << refused;
    QTest::newRow("no extension") << u"README"_s << true << refused;
}

void TestSavedAnswersScreens::detailOpensOnlyDocumentsAndPictures()
{
    QFETCH(QString, fileName);
    QFETCH(bool, exists);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const SavedHearing saved(u"s"_s, kToday, Json{{"customerName", ""}, {"projectSite", "青葉区"}},
                             Json{{"landAttachments", Json{JsonUtil::toStd(path)}}});
    auto *detail = m_fixture->push(new SavedHearingDetailScreen(saved));
    QCOMPARE(detail->findChild<QLabel *>(u"detailName"_s)->text(), u"お名前未入力"_s);
    GuiTest::click(detail, u"detailAttachmentOpen"_s);
    if (message.isEmpty()) {
        QTRY_COMPARE(m_fixture->opener().opened(), QStringList{path});
        return;
    }
    QVERIFY(QTest::qWaitFor([&] {
        const QStringList shown = GuiTest::snackTexts(detail);
        return !shown.isEmpty() && shown.constFirst().startsWith(message)
            && (shown.constFirst() != message || message.endsWith(u"のみ）"));
    }));
    QVERIFY(m_fixture->opener().opened().isEmpty());
}

// The list keeps only what it shows; a row's record is read when it is
// opened, and by then another copy may have deleted or damaged it.
void TestSavedAnswersScreens::rowChangedByAnotherCopy_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsAfter");
    const QByteArray unreadable = "[{\"id\":";
    for (const QString &action : {u"rowDetail"_s, u"rowEdit"_s, u"rowAttachments"_s}) {
        QTest::addRow("%s, deleted", qPrintable(action)) << action << QByteArray("[]") << u"この回答は削除されています"_s << 1;
        QTest::addRow("%s, unreadable", qPrintable(action)) << action << unreadable << u"この回答を開けませんでした"_s << 2;
    }
}

void TestSavedAnswersScreens::rowChangedByAnotherCopy()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    QFETCH(int, rowsAfter);
    storeOneOfEach(m_fixture->store());
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    m_fixture->store().setValue(HearingStorage::kStorageKey.toString(), stored);

    rowButton(list, 0, action)->click();
    QVERIFY(GuiTest::waitForSnack(list, message));
    QTRY_VERIFY(!list->isLoading());
    QCOMPARE(list->model()->rowCount(), rowsAfter);
    QCOMPARE(top(), list);
    QVERIFY(!GuiTest::openDialog(&m_fixture->app()));
    if (rowsAfter == 2) // never rewritten
        QCOMPARE(m_fixture->store().value(HearingStorage::kStorageKey.toString()), stored);
}

void TestSavedAnswersScreens::detailExportCancelled()
{
    const SavedHearing saved(u"s"_s, kToday, Json{{"customerName", "山田 太郎"}}, Json::object());
    auto *detail = m_fixture->push(new SavedHearingDetailScreen(saved));
    QStringList attachmentTexts;
    for (const QLabel *label : detail->findChild<QWidget *>(u"detailAttachments"_s)->findChildren<QLabel *>())
        attachmentTexts << label->text();
    QVERIFY2(attachmentTexts.contains(u"添付なし"_s), qPrintable(attachmentTexts.join(u'|')));
    // No path at all, which is also what the dialog service answers when the user cancels.
    m_fixture->dialogs().answerWith(std::nullopt);
    GuiTest::click(detail, u"detailPdf"_s);
    QVERIFY(GuiTest::waitForSnack(detail, u"保存をキャンセルしました"_s));
    GuiTest::click(detail, u"detailBack"_s);
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);
}

// Start, draft, resume, finish, look up, export, edit, delete: one interview
// through the real pages.
void TestSavedAnswersScreens::wholeLifeOfAnInterview()
{
    // Started on the basic information page and kept as a draft.
    HearingFormData &record = m_fixture->record();
    m_fixture->push(qobject_cast<QWidget *>(InterviewRouter::basicInfo(record)));
    GuiTest::typeInto(top(), u"basic-name"_s, u"鈴木 花子"_s);
    GuiTest::typeInto(top(), u"basic-furigana"_s, u"スズキ ハナコ"_s);
    GuiTest::typeInto(top(), u"basic-phone"_s, u"080-2222-3333"_s);
    GuiTest::checkDraftSavedUnder(*m_fixture, top(), u"basic"_s, u"basic_info"_s);

    // Resumed from the list and finished.
    m_fixture->clock().set(LocalDateTime(QDate(2025, 3, 8), 14, 0));
    SavedHearingsListScreen *list = openList();
    QVERIFY(list);
    QCOMPARE(row(list, 0).at(0), u"一時保存"_s);
    rowButton(list, 0, u"rowResume"_s)->click();
    QTRY_VERIFY(qobject_cast<BasicInfoScreen *>(top()));
    QCOMPARE(GuiTest::fieldText(top(), u"basic-name"_s), u"鈴木 花子"_s);
    GuiTest::click(top(), u"basic-site-missing"_s);
    saveWithoutPlot(u"保存しました"_s);
    if (QTest::currentTestFailed())
        return;

    // Found by its reading; the draft is gone.
    list = openList();
    QVERIFY(list);
    QCOMPARE(list->model()->rowCount(), 1);
    GuiTest::typeText(list->findChild<QLineEdit *>(u"savedSearch"_s), u"すずき"_s);
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QCOMPARE(row(list, 0), (QStringList{u"保存済"_s, u"鈴木 花子"_s, u"080-2222-3333"_s, u"なし"_s,
                                        u"2025年3月8日 14:00"_s, u"-"_s, u"0件"_s}));

    // The detail page, and its PDF.
    rowButton(list, 0, u"rowDetail"_s)->click();
    QTRY_VERIFY(qobject_cast<SavedHearingDetailScreen *>(top()));
    QWidget *detail = top();
    QCOMPARE(detail->findChild<QLabel *>(u"detailName"_s)->text(), u"鈴木 花子"_s);
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(u"鈴木様.pdf"_s);
    m_fixture->dialogs().answerWith(pdfPath);
    GuiTest::click(detail, u"detailPdf"_s);
    QVERIFY(QTest::qWaitFor([&] { return GuiTest::snackTexts(detail).contains(u"PDFを保存しました"_s); }, 30'000));
    if (PdfTools::available()) {
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QString pages = PdfTools::squeezed(PdfTools::pageTexts(pdf.readAll()).join(QString()));
        QVERIFY2(pages.contains(u"鈴木花子"_s), qPrintable(pages.left(400)));
    }
    GuiTest::click(detail, u"detailBack"_s);
    QTRY_VERIFY(top() == list);

    // Edited and saved again: still one interview, under its first creation time.
    m_fixture->clock().set(LocalDateTime(QDate(2025, 4, 1), 10, 0));
    list->findChild<QLineEdit *>(u"savedSearch"_s)->clear();
    QTRY_VERIFY(!list->isLoading());
    rowButton(list, 0, u"rowEdit"_s)->click();
    QTRY_VERIFY(qobject_cast<BasicInfoScreen *>(top()));
    GuiTest::typeInto(top(), u"basic-current-address"_s, u"東京都世田谷区"_s);
    saveWithoutPlot(u"更新しました"_s);
    if (QTest::currentTestFailed())
        return;

    list = openList();
    QVERIFY(list);
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(row(list, 0).at(4), u"2025年3月8日 14:00"_s);
    const Json stored = Json::parse(m_fixture->store().text(HearingStorage::kStorageKey.toString()).toStdString());
    QCOMPARE(stored.at(0).at("basicInfo").at("currentAddress").get<std::string>(), std::string("東京都世田谷区"));

    // Deleted.
    rowButton(list, 0, u"rowDelete"_s)->click();
    AppDialog *question = GuiTest::waitForDialog(&m_fixture->app(), u"削除の確認"_s);
    QVERIFY(question);
    QVERIFY(GuiTest::answer(question, u"削除"_s));
    QVERIFY(GuiTest::waitForSnack(list, u"削除しました"_s));
    QTRY_VERIFY(list->findChild<QWidget *>(u"savedEmpty"_s)->isVisible());
    QCOMPARE(m_fixture->store().text(HearingStorage::kStorageKey.toString()), u"[]"_s);
}

// The generated main() creates the QApplication that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSavedAnswersScreens)
#include "tst_saved_answers_screens.moc"
