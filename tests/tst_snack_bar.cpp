/*
 * Checks the life of a snack bar: how it is queued, shown, timed, dismissed and placed in its
 * window. Messages are requested through a page widget, and the static SnackBar functions find the
 * current and waiting ones from that same page. A dismissed bar is deleted later from the event
 * loop, so tests that follow one to its end hold it in a QPointer and poll until that becomes
 * null.
 */
#include "widgets/app_dialog.h"
#include "widgets/snack_bar.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

class TestSnackBar final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void defaultDurationIsFourSeconds();
    void hidesAfterItsDuration();
    void messagesWaitTheirTurn();
    void actionRunsAndDismisses();
    void actionSkipsDestroyedContext();
    void untilDismissedStaysAndCloses();
    void sitsAtBottomBelowDialogs();

private:
    std::unique_ptr<QWidget> m_window;
    // A child of m_window, valid from init() to cleanup(). It is never resized, so the bar's
    // geometry is compared with the window, not with the page.
    QWidget *m_page = nullptr;
};

void TestSnackBar::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1280, 720);
    m_page = new QWidget(m_window.get());
    m_window->show();
}

void TestSnackBar::cleanup()
{
    // Deletes the page along with the window, so the next test starts with no message queued.
    m_window.reset();
}

void TestSnackBar::defaultDurationIsFourSeconds()
{
    SnackBar *bar = SnackBar::showMessage(m_page, u"PDFを保存しました"_s);
    QCOMPARE(SnackBar::current(m_page), bar);
    QCOMPARE(bar->text(), u"PDFを保存しました"_s);
    QCOMPARE(bar->durationMs(), SnackBar::kDefaultDurationMs);
    auto *timer = bar->findChild<QTimer *>(u"snackBarTimer"_s);
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // Reading the interval checks the four seconds without waiting for them.
    QCOMPARE(timer->interval(), 4000);
    QVERIFY(timer->isSingleShot());
}

void TestSnackBar::hidesAfterItsDuration()
{
    // With 30 ms the bar can expire during the test. Visibility is checked before the event loop
    // runs again, so the timer cannot have fired yet.
    const QPointer<SnackBar> bar = SnackBar::showMessage(m_page, u"保存をキャンセルしました"_s, 30);
    QVERIFY(bar->isVisible());
    QTRY_VERIFY(bar.isNull());
    QVERIFY(!SnackBar::current(m_page));
}

void TestSnackBar::messagesWaitTheirTurn()
{
    SnackBar *first = SnackBar::showMessage(m_page, u"電話番号の下4桁を入力してください"_s);
    const QPointer<SnackBar> second = SnackBar::showMessage(m_page, u"一時保存データを読込みました"_s);
    QCOMPARE(SnackBar::messages(m_page), (QList<SnackBar *>{first, second}));
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    // The second one's time starts only when it is shown.
    QVERIFY(!second->findChild<QTimer *>(u"snackBarTimer"_s)->isActive());

    // The next message takes over within this call: the checks below run without returning to the
    // event loop. The first bar is not used after this point.
    SnackBar::hideCurrent(m_page);
    QCOMPARE(SnackBar::current(m_page), second.data());
    QVERIFY(second->isVisible());
    QVERIFY(second->findChild<QTimer *>(u"snackBarTimer"_s)->isActive());
}

void TestSnackBar::actionRunsAndDismisses()
{
    int undone = 0;
    QObject context;
    const QPointer<SnackBar> bar =
        SnackBar::showMessage(m_page, u"削除しました"_s, {u"元に戻す"_s, &context, [&undone] { ++undone; }});
    auto *action = bar->findChild<QPushButton *>(u"snackBarAction"_s);
    QVERIFY(action);
    QCOMPARE(action->text(), u"元に戻す"_s);
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(undone, 1);
    // Dismissal is visible right after the click, while the object still exists; the deletion
    // follows once events are processed.
    QVERIFY(bar->isDismissed());
    QTRY_VERIFY(bar.isNull());
}

void TestSnackBar::actionSkipsDestroyedContext()
{
    int undone = 0;
    auto context = std::make_unique<QObject>();
    SnackBar *bar = SnackBar::showMessage(m_page, u"削除しました"_s,
                                          {u"元に戻す"_s, context.get(), [&undone] { ++undone; }});
    // The context goes before the click, so the callback must be skipped. The counter it captures
    // is still alive, and the bar is dismissed all the same.
    context.reset();
    QTest::mouseClick(bar->findChild<QPushButton *>(u"snackBarAction"_s), Qt::LeftButton);
    QCOMPARE(undone, 0);
    QVERIFY(bar->isDismissed());
}

void TestSnackBar::untilDismissedStaysAndCloses()
{
    const QPointer<SnackBar> bar = SnackBar::showMessage(m_page, u"保存できませんでした"_s, SnackBar::kUntilDismissed);
    // The timer object exists but is not running, which leaves the bar open until the close button
    // is clicked.
    QVERIFY(!bar->findChild<QTimer *>(u"snackBarTimer"_s)->isActive());
    auto *close = bar->findChild<QToolButton *>(u"snackBarClose"_s);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(bar.isNull());
}

void TestSnackBar::sitsAtBottomBelowDialogs()
{
    // The dialog is opened before the message. By default a newer sibling widget is stacked on
    // top, so the order here makes the stacking check below meaningful.
    auto *dialog = new AppDialog(m_page);
    dialog->setTitle(u"入力エラー"_s);
    dialog->open();
    SnackBar *bar = SnackBar::showMessage(m_page, u"電話番号の下4桁を入力してください"_s);
    // QRect::bottom() is top plus height minus one, so in a window 720 high both sides are 719.
    QCOMPARE(bar->geometry().bottom(), m_window->rect().bottom());
    QCOMPARE(bar->width(), m_window->width());
    QVERIFY(bar->height() >= 48);

    // The dialog's scrim stays in front of the message.
    const QPoint inBar = bar->geometry().center();
    // childAt() returns the frontmost child at a point, so getting the scrim here means the bar
    // lies behind it.
    QCOMPARE(m_window->childAt(inBar)->objectName(), u"dialogScrim"_s);

    // The bar has to follow the new size during the resize itself, as nothing waits before the
    // comparisons.
    m_window->resize(900, 500);
    QCOMPARE(bar->geometry().bottom(), m_window->rect().bottom());
    QCOMPARE(bar->width(), 900);
}

QTEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
