#include "support/gui_fixture.h"
#include "support/page_scenes.h"
#include "widgets/page_scaffold.h"
#include "widgets/tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QPointingDevice *touchscreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

void tap(QWidget *window, const QPoint &at)
{
    QTest::touchEvent(window, touchscreen()).press(0, at, window);
    QTest::touchEvent(window, touchscreen()).release(0, at, window);
}

// A finger put down at `from` and drawn `by` in steps, then lifted. The
// steps are 10 ms apart, which gives the finger its speed (touch events
// carry the time they were made).
void drag(QWidget *window, const QPoint &from, const QPoint &by)
{
    constexpr int kSteps = 12;
    QTest::touchEvent(window, touchscreen()).press(0, from, window);
    for (int step = 1; step <= kSteps; ++step) {
        QTest::qWait(10);
        QTest::touchEvent(window, touchscreen()).move(0, from + by * step / kSteps, window);
    }
    QTest::touchEvent(window, touchscreen()).release(0, from + by, window);
}

// Swallows the mouse presses and releases a control gets (Qt makes them of
// a touch), counting the presses, so that a tap does nothing but be seen.
class PressCounter final : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ++presses;
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }
};

QRect inWindow(const QWidget *widget)
{
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// Material's least touch target, in logical pixels.
constexpr int kTarget = 48;

// The least target the control must take: its rect grown to 48 x 48.
QRect target(const QWidget *widget)
{
    const QRect drawn = inWindow(widget);
    const int dx = qMax(0, kTarget - drawn.width());
    const int dy = qMax(0, kTarget - drawn.height());
    return drawn.adjusted(-dx / 2, -dy / 2, dx - dx / 2, dy - dy / 2);
}

} // namespace

Q_DECLARE_METATYPE(Scene)

// A finger on a showroom tablet: every control takes a touch anywhere in
// its 48 x 48 target, and a finger drawn over a page or the list scrolls it
// without pressing what it started on.
class TestTouch final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void everyControlTakesATouchAtTheEdgeOfItsTarget_data();
    void everyControlTakesATouchAtTheEdgeOfItsTarget();
    void dragScrollsAndPressesNothing_data();
    void dragScrollsAndPressesNothing();
    void dropdownChosenByTaps();

private:
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestTouch::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestTouch::cleanup()
{
    m_fixture.reset();
}

void TestTouch::everyControlTakesATouchAtTheEdgeOfItsTarget_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QSize>("window");
    QTest::newRow("home") << Scene::Home << QSize(1280, 720);
    QTest::newRow("lifestyle opening") << Scene::LifestyleOpening << QSize(1280, 720);
    QTest::newRow("lifestyle companions (chips)") << Scene::LifestyleCompanions << QSize(1280, 720);
    QTest::newRow("lifestyle family (entry buttons)") << Scene::LifestyleFamily << QSize(1280, 720);
    QTest::newRow("lifestyle story") << Scene::LifestyleStory << QSize(1280, 720);
    QTest::newRow("basic information") << Scene::BasicInfo << QSize(1280, 720);
    QTest::newRow("plan overview") << Scene::PlanOverview << QSize(1280, 720);
    QTest::newRow("land condition (units, sides)") << Scene::LandCondition << QSize(1280, 720);
    QTest::newRow("land search") << Scene::LandSearch << QSize(1280, 720);
    QTest::newRow("wishes (options)") << Scene::Wishes << QSize(1280, 720);
    QTest::newRow("wishes, second page") << Scene::WishesSecondPage << QSize(1280, 720);
    QTest::newRow("confirmation") << Scene::Confirmation << QSize(1280, 720);
    QTest::newRow("saved answers (row buttons)") << Scene::SavedList << QSize(1024, 600);
    QTest::newRow("saved answer") << Scene::SavedDetail << QSize(1280, 720);
    QTest::newRow("phone dialog") << Scene::PhoneDialog << QSize(1280, 720);
    QTest::newRow("draft choice dialog") << Scene::DraftChoiceDialog << QSize(1280, 720);
    QTest::newRow("attachments dialog") << Scene::AttachmentsDialog << QSize(1280, 720);
    QTest::newRow("saved, PDF question") << Scene::SavedPdfDialog << QSize(1280, 720);
}

// Each control in sight is touched at the middle of each edge of its target
// where no other control stands or reaches: the touch lands on it.
void TestTouch::everyControlTakesATouchAtTheEdgeOfItsTarget()
{
    QFETCH(Scene, scene);
    QFETCH(QSize, window);
    m_fixture->app().resize(window);
    QWidget *opened = PageScenes(*m_fixture).open(scene);
    QVERIFY(opened);
    GuiTest::flushEvents();
    QWidget *top = opened->window();
    const QRect windowRect = top->rect();

    QList<QWidget *> controls;
    for (QWidget *stop : TabOrder::stops(top)) {
        if ((qobject_cast<QAbstractButton *>(stop) || qobject_cast<QComboBox *>(stop)) && GuiTest::shownWhole(stop))
            controls.append(stop);
    }
    QVERIFY(!controls.isEmpty());
    int touched = 0;
    for (QWidget *control : std::as_const(controls)) {
        const QRect own = target(control);
        const QPoint middle = own.center();
        const QList<QPoint> edges{{middle.x(), own.top()}, {middle.x(), own.bottom()},
                                  {own.left(), middle.y()}, {own.right(), middle.y()}};
        for (const QPoint &at : edges) {
            // A point another control stands on, or reaches too, is that
            // control's to take, or no one's alone.
            bool shared = !windowRect.contains(at);
            for (QWidget *other : std::as_const(controls)) {
                if (other != control && target(other).contains(at))
                    shared = true;
            }
            if (QWidget *under = top->childAt(at); under && under != control && !control->isAncestorOf(under)) {
                for (QWidget *w = under; w && w != top && !shared; w = w->parentWidget())
                    shared = w != control && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w));
            }
            if (shared)
                continue;
            PressCounter counter;
            control->installEventFilter(&counter);
            tap(top, at);
            QTRY_VERIFY2(counter.presses == 1,
                         qPrintable(u"%1 (%2) at %3,%4"_s.arg(control->objectName(), control->accessibleName())
                                        .arg(at.x()).arg(at.y())));
            control->removeEventFilter(&counter);
            ++touched;
        }
    }
    QVERIFY(touched >= controls.size());
}

void TestTouch::dragScrollsAndPressesNothing_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("startsOn");
    QTest::newRow("wishes, from an option") << Scene::Wishes << u"wish-buildingOverall-option-4"_s;
    QTest::newRow("wishes, second page, from an option") << Scene::WishesSecondPage << u"wish-parkingExterior-option-2"_s;
    QTest::newRow("basic information, from a field") << Scene::BasicInfo << u"basic-furigana"_s;
    QTest::newRow("basic information, from the card's header") << Scene::BasicInfo << u"expansionTileHeader"_s;
    QTest::newRow("plan overview, from a drop-down") << Scene::PlanOverview << u"plan-floors"_s;
    QTest::newRow("land condition, from a side") << Scene::LandCondition << u"land-road-0"_s;
    QTest::newRow("land search, from a field") << Scene::LandSearch << u"search-area"_s;
    QTest::newRow("confirmation, from the story") << Scene::Confirmation << u"lifestyleReflectionCardBody"_s;
    QTest::newRow("saved answer, from the story") << Scene::SavedDetail << u"lifestyleReflectionCardBody"_s;
    QTest::newRow("saved answers, from a row button") << Scene::SavedListOfMany << u"rowDelete"_s;
}

// A finger drawn up over a page scrolls it, on after it is lifted, and the
// control it started on is neither pressed nor changed.
void TestTouch::dragScrollsAndPressesNothing()
{
    QFETCH(Scene, scene);
    QFETCH(QString, startsOn);
    m_fixture->app().resize(1024, 600);
    QWidget *opened = PageScenes(*m_fixture).open(scene);
    QVERIFY(opened);
    GuiTest::flushEvents();
    QWidget *start = GuiTest::control(opened, startsOn);
    QVERIFY(start);
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = start->parentWidget(); w && !area; w = w->parentWidget()) {
        auto *candidate = qobject_cast<QAbstractScrollArea *>(w);
        if (candidate && (qobject_cast<QScrollArea *>(w) || qobject_cast<QAbstractItemView *>(w)))
            area = candidate;
    }
    QVERIFY(area);
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY2(bar->maximum() > 200, qPrintable(area->objectName()));
    const int before = bar->value();
    int clicks = 0;
    if (auto *button = qobject_cast<QAbstractButton *>(start))
        connect(button, &QAbstractButton::clicked, this, [&clicks] { ++clicks; });
    const bool checked = qobject_cast<QAbstractButton *>(start) && static_cast<QAbstractButton *>(start)->isChecked();
    const int dialogs = GuiTest::openDialog(&m_fixture->app()) ? 1 : 0;

    QWidget *top = opened->window();
    const QPoint from = start->mapTo(top, start->rect().center());
    const QPointer<QWidget> startAlive = start;
    const bool focusedBefore = start->hasFocus();
    drag(top, from, QPoint(0, -160));
    const int lifted = bar->value();
    QVERIFY2(lifted > before, qPrintable(u"%1 → %2 in %3"_s.arg(before).arg(lifted).arg(area->objectName())));
    // It goes on a little after the finger left, then comes to rest.
    QTRY_VERIFY(bar->value() > lifted);
    QScroller *scroller = QScroller::scroller(area->viewport());
    QTRY_COMPARE(scroller->state(), QScroller::Inactive);
    GuiTest::flushEvents();
    QCOMPARE(clicks, 0);
    // A row button scrolled far away is gone, with nothing pressed.
    if (auto *button = qobject_cast<QAbstractButton *>(startAlive.data()))
        QCOMPARE(button->isChecked(), checked);
    QCOMPARE(GuiTest::openDialog(&m_fixture->app()) ? 1 : 0, dialogs);
    QVERIFY(!startAlive || startAlive->hasFocus() == focusedBefore);
}

// A tap opens a drop-down list and a tap on an entry chooses it: the menu
// is a window of its own, which takes taps as the page does.
void TestTouch::dropdownChosenByTaps()
{
    QWidget *page = PageScenes(*m_fixture).open(Scene::PlanOverview);
    auto *box = qobject_cast<QComboBox *>(GuiTest::control(page, u"plan-type"_s));
    QVERIFY(box);
    QWidget *top = page->window();
    tap(top, box->mapTo(top, box->rect().center()));
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const int row = box->findText(u"建替え"_s);
    QVERIFY(row >= 0 && row != box->currentIndex());
    QWidget *menu = list->window();
    const QRect entry = list->visualRect(list->model()->index(row, 0));
    // The list takes no tap sooner than a double click's interval after the
    // one that opened it (nor a click, with the mouse): tapped until it does.
    QTRY_VERIFY([&] {
        if (list->isVisible())
            tap(menu, list->viewport()->mapTo(menu, entry.center()));
        return !list->isVisible();
    }());
    QCOMPARE(box->currentText(), u"建替え"_s);
}

QTEST_MAIN(TestTouch)
#include "tst_touch.moc"
