/*
 * Exercises NavigationStack and AppBar as a user of both would. Each test starts on a fresh stack
 * that shows one first page, pushes pages with a continuation and a context object, closes them in
 * different ways and looks at depth, visibility and results. Closing changes the stack at once,
 * but continuations and page deletion wait for the event loop, so tests check the stack directly
 * and poll with the QTRY macros for the rest. Pages share results through the RecordingPage that
 * pushed them.
 */
#include "widgets/app_bar.h"
#include "widgets/navigation_stack.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// A page that records how the pages it pushed came back.
class RecordingPage final : public QWidget
{
public:
    explicit RecordingPage(const QString &name)
    {
        setObjectName(name);
    }

    // The pushing page is its own context, so a result arrives only while that page is alive and
    // still on the stack.
    void push(NavigationStack *stack, QWidget *page)
    {
        stack->push(page, this, [this](const QVariant &result) { results.append(result); });
    }

    QVariantList results;
};

class TestNavigationStack final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pushShowsPageOnTop();
    void closeRunsContinuationWithResult();
    void closeToFirstKeepsClosedPagesSilent();
    void closingAMiddlePageClosesThoseAbove();
    void continuationNeedsLivingContext();
    void firstPageCannotBeClosed();
    void closedPagesAreDeleted();
    void appBarBackClosesItsPage();
    void appBarBackCanBeTakenOver();

private:
    std::unique_ptr<NavigationStack> m_stack;
    RecordingPage *m_first = nullptr;
};

void TestNavigationStack::init()
{
    m_stack = std::make_unique<NavigationStack>();
    // A real size and show() are needed because the tests check isVisible(), which is false for
    // children of a hidden window.
    m_stack->resize(640, 480);
    m_first = new RecordingPage(u"first"_s);
    m_stack->setFirstPage(m_first);
    m_stack->show();
}

void TestNavigationStack::cleanup()
{
    // Destroying the stack here keeps pages from leaking into the next test. m_first is valid only
    // between init() and cleanup().
    m_stack.reset();
}

void TestNavigationStack::pushShowsPageOnTop()
{
    auto *second = new RecordingPage(u"second"_s);
    m_first->push(m_stack.get(), second);
    QCOMPARE(m_stack->depth(), 2);
    QCOMPARE(m_stack->topPage(), second);
    QVERIFY(second->isVisible());
    QVERIFY(!m_first->isVisible());
    QCOMPARE(NavigationStack::of(second), m_stack.get());
    QCOMPARE(m_stack->pageOf(second), second);
}

void TestNavigationStack::closeRunsContinuationWithResult()
{
    auto *second = new RecordingPage(u"second"_s);
    m_first->push(m_stack.get(), second);
    m_stack->close(second, true);
    QCOMPARE(m_stack->depth(), 1);
    QCOMPARE(m_stack->topPage(), m_first);
    QVERIFY(m_first->isVisible());
    // The continuation runs later, from the event loop, not inside close().
    QVERIFY(m_first->results.isEmpty());
    // QTRY_COMPARE spins the event loop until the value matches or a timeout ends the wait, which
    // gives the queued continuation its chance to run.
    QTRY_COMPARE(m_first->results.size(), 1);
    QCOMPARE(m_first->results.first(), QVariant(true));

    // Closing without a result gives no value.
    auto *third = new RecordingPage(u"third"_s);
    m_first->push(m_stack.get(), third);
    m_stack->closeTop();
    QTRY_COMPARE(m_first->results.size(), 2);
    QVERIFY(!m_first->results.last().isValid());
}

void TestNavigationStack::closeToFirstKeepsClosedPagesSilent()
{
    auto *second = new RecordingPage(u"second"_s);
    auto *third = new RecordingPage(u"third"_s);
    auto *fourth = new RecordingPage(u"fourth"_s);
    m_first->push(m_stack.get(), second);
    second->push(m_stack.get(), third);
    third->push(m_stack.get(), fourth);
    // A continuation bound to a widget inside a page that is closed as well.
    auto *insideSecond = new QObject(second);
    bool insideRan = false;
    // This page lies above fourth, but its context belongs to second, so closing everything takes
    // the context away too.
    m_stack->push(new QWidget, insideSecond, [&insideRan](const QVariant &) { insideRan = true; });

    const QPointer<RecordingPage> secondGuard = second;
    const QPointer<RecordingPage> thirdGuard = third;
    m_stack->closeToFirst();
    QCOMPARE(m_stack->depth(), 1);
    // second is still read after it was closed, which works only because its deletion waits for
    // the event loop.
    QVERIFY(!NavigationStack::isMounted(second));
    QVERIFY(!NavigationStack::isMounted(insideSecond));
    QVERIFY(NavigationStack::isMounted(m_first));

    // Four pages close, yet one result arrives: only the continuation of second has a context,
    // m_first, that stays mounted.
    QTRY_COMPARE(m_first->results.size(), 1);
    QVERIFY(!m_first->results.first().isValid());
    QTRY_VERIFY(secondGuard.isNull() && thirdGuard.isNull());
    // Checked after second is gone, so a late continuation would have had time to run.
    QVERIFY(!insideRan);
}

void TestNavigationStack::closingAMiddlePageClosesThoseAbove()
{
    auto *second = new RecordingPage(u"second"_s);
    auto *third = new RecordingPage(u"third"_s);
    m_first->push(m_stack.get(), second);
    second->push(m_stack.get(), third);
    // third closes along with second, and its continuation is bound to second. The result
    // therefore goes to m_first alone.
    m_stack->close(second, u"done"_s);
    QCOMPARE(m_stack->depth(), 1);
    QTRY_COMPARE(m_first->results.size(), 1);
    QCOMPARE(m_first->results.first(), QVariant(u"done"_s));
}

void TestNavigationStack::continuationNeedsLivingContext()
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    auto *page = new QWidget;
    m_stack->push(page, context.get(), [&ran](const QVariant &) { ran = true; });
    m_stack->close(page);
    // The context dies between close() and the next turn of the event loop, the gap in which a
    // queued continuation could still find a dead object.
    context.reset();
    QCoreApplication::processEvents();
    QVERIFY(!ran);

    // A context outside any page keeps its continuation.
    QObject outside;
    auto *other = new QWidget;
    m_stack->push(other, &outside, [&ran](const QVariant &) { ran = true; });
    m_stack->close(other);
    QTRY_VERIFY(ran);
}

void TestNavigationStack::firstPageCannotBeClosed()
{
    m_stack->close(m_first);
    m_stack->closeTop();
    m_stack->closeToFirst();
    QCOMPARE(m_stack->depth(), 1);
    QCOMPARE(m_stack->topPage(), m_first);
    QVERIFY(NavigationStack::isMounted(m_first));

    // A page that is not on the stack is left alone.
    QWidget stranger;
    m_stack->close(&stranger);
    QCOMPARE(m_stack->depth(), 1);
}

void TestNavigationStack::closedPagesAreDeleted()
{
    auto *second = new RecordingPage(u"second"_s);
    m_first->push(m_stack.get(), second);
    const QPointer<RecordingPage> guard = second;
    m_stack->closeTop();
    QVERIFY(!second->isVisible());
    QTRY_VERIFY(guard.isNull());
}

void TestNavigationStack::appBarBackClosesItsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The layout is already installed on page, so addWidget() makes page the parent of the bar.
    // That lets findChild() reach the bar below.
    layout->addWidget(new AppBar(u"計画概要"_s));
    m_first->push(m_stack.get(), page);

    auto *back = page->findChild<QToolButton *>(u"appBarBack"_s);
    QVERIFY(back);
    QCOMPARE(back->toolTip(), u"Back"_s);
    QCOMPARE(page->findChild<AppBar *>()->height(), AppBar::kHeight);
    QTest::mouseClick(back, Qt::LeftButton);
    // The depth drops during the click itself; only the result has to be waited for.
    QCOMPARE(m_stack->depth(), 1);
    QTRY_COMPARE(m_first->results.size(), 1);
}

void TestNavigationStack::appBarBackCanBeTakenOver()
{
    auto *page = new QWidget;
    auto *bar = new AppBar(u"楽しみな暮らし"_s, page);
    bar->setClosesPageOnBack(false);
    int clicks = 0;
    connect(bar, &AppBar::backClicked, this, [&clicks] { ++clicks; });
    m_first->push(m_stack.get(), page);
    // With closing switched off the click still emits backClicked, so the count rises to 1 while
    // the depth stays at 2.
    QTest::mouseClick(page->findChild<QToolButton *>(u"appBarBack"_s), Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QCOMPARE(m_stack->depth(), 2);
}

// QTEST_MAIN creates the application object that widgets need. The moc include follows because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestNavigationStack)
#include "tst_navigation_stack.moc"
