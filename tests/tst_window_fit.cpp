/*
 * Opens pages in windows of several sizes and measures which controls show, and how much of each.
 * One test holds the home screen to showing its buttons whole beside the resume card, then takes
 * the card away. The other records the controls in sight before a snack bar, checks them while it
 * shows, and compares their places once it is gone. Layout settles in the event loop, so a
 * measurement follows flushEvents() or is retried by a QTRY_ macro.
 */
#include "models/saved_hearing.h"
#include "screens/home_screen.h"
#include "screens/lifestyle_resume_card.h"
#include "screens/interview_router.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "support/gui_fixture.h"
#include "support/page_scenes.h"
#include "support/test_data.h"
#include "widgets/page_scaffold.h"
#include "widgets/snack_bar.h"
#include "widgets/tab_order.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Page { Home, BasicInfoAtItsFoot, SavedList };

} // namespace

// A Page travels through the test table as a QVariant, which needs this. It stands outside the
// unnamed namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Page)

// What a window too small for everything still shows: the home screen's
// actions, and every control next to a snack bar.
class TestWindowFit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void homeActionsShowWithTheResumeCard_data();
    void homeActionsShowWithTheResumeCard();
    void snackBarCoversNoControl_data();
    void snackBarCoversNoControl();

private:
    // Looked up at each call, as the fixture is a new one for every row; the home screen is the
    // stack's first page even with another pushed over it.
    HomeScreen *home() const { return qobject_cast<HomeScreen *>(m_fixture->stack()->firstPage()); }

    std::unique_ptr<GuiFixture> m_fixture;
};

void TestWindowFit::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestWindowFit::cleanup()
{
    m_fixture.reset();
}

void TestWindowFit::homeActionsShowWithTheResumeCard_data()
{
    QTest::addColumn<QSize>("window");
    // Side of the house icon while the card shows: it gives way to 56 at 600 high and has its full
    // 96 from 720 on.
    QTest::addColumn<int>("houseSize");
    // Where there is room the house keeps its full size.
    QTest::newRow("1024 x 600") << QSize(1024, 600) << 56;
    QTest::newRow("1280 x 720") << QSize(1280, 720) << 96;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 96;
}

// With the resume card shown, every action of the home screen shows whole
// without scrolling.
void TestWindowFit::homeActionsShowWithTheResumeCard()
{
    QFETCH(QSize, window);
    QFETCH(int, houseSize);
    m_fixture->app().resize(window);
    GuiTest::keepMachineDraft(home());
    GuiTest::flushEvents();
    QScrollArea *area = home()->scrollArea();
    // At the top of the scroll range, so that a button found whole below is whole without
    // scrolling.
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    for (const QString &name : {u"startInterviewButton"_s, u"lifestyleResumeButton"_s, u"lifestyleDeleteButton"_s,
                                u"resumeByPhoneButton"_s, u"openSavedAnswersButton"_s}) {
        auto *button = home()->findChild<QWidget *>(name);
        QVERIFY2(button, qPrintable(name));
        QTRY_COMPARE(GuiTest::shownPart(button).size(), button->size());
    }
    // The device-independent size divides out the screen's pixel ratio: 192 pixels at a ratio of 2
    // count as 96.
    QCOMPARE(home()->findChild<QLabel *>(u"homeHouseIcon"_s)->pixmap().deviceIndependentSize().toSize(),
             QSize(houseSize, houseSize));
    // Without the card nothing needs to give way.
    LifestyleDraftStore::clear();
    // The clearing has to be finished before rebuild() looks for a draft, or the card could come
    // back.
    LifestyleDraftStore::waitForPendingWrites();
    home()->rebuild();
    QTRY_VERIFY(!home()->resumeCard()->isVisible());
    QTRY_COMPARE(home()->findChild<QLabel *>(u"homeHouseIcon"_s)->pixmap().deviceIndependentSize().toSize(),
                 QSize(96, 96));
}

void TestWindowFit::snackBarCoversNoControl_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QSize>("window");
    QTest::newRow("home with the card, 1024 x 600") << Page::Home << QSize(1024, 600);
    QTest::newRow("home with the card, 1280 x 720") << Page::Home << QSize(1280, 720);
    QTest::newRow("basic information at its foot") << Page::BasicInfoAtItsFoot << QSize(1024, 600);
    QTest::newRow("saved answers") << Page::SavedList << QSize(1024, 600);
}

// While a snack bar shows, no control that shows lies under it; on a page of
// one scrolling column the controls that showed before it came still show
// whole (the table of the list only ends higher). After it they are where
// they were.
void TestWindowFit::snackBarCoversNoControl()
{
    QFETCH(Page, page);
    QFETCH(QSize, window);
    m_fixture->app().resize(window);
    PageScaffold *shown = nullptr;
    switch (page) {
    case Page::Home:
        GuiTest::keepMachineDraft(home());
        shown = home();
        break;
    case Page::BasicInfoAtItsFoot: {
        shown = m_fixture->push(static_cast<PageScaffold *>(
                InterviewRouter::basicInfo(m_fixture->record(TestData::sample(u"saved_hearing_full.json"_s)))));
        QScrollBar *bar = shown->scrollArea()->verticalScrollBar();
        // Until the layout has run the maximum can be 0, and setValue() would then leave the page
        // at its top.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        break;
    }
    case Page::SavedList:
        shown = static_cast<PageScaffold *>(PageScenes(*m_fixture).open(Scene::SavedListOfMany));
        break;
    }
    GuiTest::flushEvents();
    // Tab stops with at least some part in sight, gathered anew at each call, since the snack bar
    // may change what shows.
    const auto controls = [shown] {
        QList<QWidget *> found;
        for (QWidget *stop : TabOrder::stops(shown)) {
            if (!GuiTest::shownPart(stop).isEmpty())
                found.append(stop);
        }
        return found;
    };
    // Only controls whole at this point are held to being whole later; one already cut by the
    // window's edge proves nothing.
    QList<QWidget *> wholeBefore;
    for (QWidget *control : controls()) {
        if (GuiTest::shownPart(control).size() == control->size())
            wholeBefore.append(control);
    }
    QVERIFY(!wholeBefore.isEmpty());
    QList<QRect> placesBefore;
    for (QWidget *control : std::as_const(wholeBefore))
        placesBefore.append(GuiTest::shownPart(control));

    SnackBar *bar = SnackBar::showMessage(shown, u"該当する一時保存データがありません（電話番号下4桁を確認してください）"_s);
    QTRY_VERIFY(bar->isVisible());
    GuiTest::flushEvents();
    const QRect barRect(bar->mapTo(bar->window(), QPoint(0, 0)), bar->size());
    for (QWidget *control : controls()) {
        QVERIFY2(!GuiTest::shownPart(control).intersects(barRect),
                 qPrintable(control->objectName() + u" " + control->accessibleName()));
    }
    // A page without a scroll area skips this stricter check and need only keep its controls clear
    // of the bar.
    if (shown->scrollArea()) {
        for (QWidget *control : std::as_const(wholeBefore))
            QVERIFY2(GuiTest::shownPart(control).size() == control->size(), qPrintable(control->objectName()));
    }

    bar->dismiss();
    // Waits until the bar is gone from the page's messages, as the space it took must be given
    // back before places are compared.
    QTRY_VERIFY(SnackBar::messages(shown).isEmpty());
    GuiTest::flushEvents();
    for (qsizetype i = 0; i < wholeBefore.size(); ++i)
        QCOMPARE(GuiTest::shownPart(wholeBefore.at(i)), placesBefore.at(i));
}

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
