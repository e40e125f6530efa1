/*
 * Drives EngineWindow through its life with fake application libraries: create, first frame, show,
 * resize, activation, close and destroy. Each test builds an EngineProject from a data folder
 * named after the kind of fake, and create() either gives a hidden window with the library's view
 * inside or fails. The window shows itself later, from the event loop, so tests that need it
 * visible wait for that with QTRY_VERIFY. After each test, cleanup() requires that no top-level
 * window is still visible.
 */
#include "engine_project.h"
#include "engine_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"ポラニカアプリ"_s;
const QPoint kOrigin(10, 10);
const QSize kSize(1280, 720);

// The kind names a subfolder: root gives a working view, while missing, no_entry and null_root are
// the ones create() must fail on.
QString fakeDataFolder(const QString &kind)
{
    return QStringLiteral(POLANICA_TEST_FAKE_APPS_DIR) + u'/' + kind;
}

EngineProject fakeProject(const QString &kind, std::vector<std::string> arguments = {})
{
    return EngineProject::fromDataFolder(fakeDataFolder(kind), std::move(arguments));
}

// Records, in order, the paints of the view and the show of the window.
class FrameRecorder final : public QObject
{
public:
    FrameRecorder(QWidget *window, QWidget *view)
        : m_window(window), m_view(view)
    {
        window->installEventFilter(this);
        view->installEventFilter(this);
    }

    QStringList events;

protected:
    // A filter sees an event before the widget does, so the entries stand in order of delivery.
    // Returning false lets the event go on; true would keep the view from painting.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint)
            events.append(u"view painted"_s);
        else if (watched == m_window && event->type() == QEvent::Show)
            events.append(u"window shown"_s);
        return false;
    }

private:
    // Both pointers are just compared with the watched object; the recorder does not own the
    // widgets.
    QWidget *m_window;
    QWidget *m_view;
};

bool anyTopLevelVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); });
}

} // namespace

class TestHostWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void windowShowsOnlyAfterFirstFrame();
    void entryReceivesArgumentsAndAssets();
    void createFailsWithoutView_data();
    void createFailsWithoutView();
    void viewFollowsClientArea();
    void activationKeepsFocusInsideView();
    void closeDestroysViewThenWindow();
    void destroyBeforeFirstFrameShowsNothing();
    void windowIsAFrameToAssistiveTechnology();
};

// Runs after each test and each data row. Tests such as viewFollowsClientArea() end without
// destroy(), so this also holds EngineWindow to taking its window down when it goes out of scope.
void TestHostWindow::cleanup()
{
    QTRY_VERIFY(!anyTopLevelVisible());
}

void TestHostWindow::windowShowsOnlyAfterFirstFrame()
{
    EngineWindow window(fakeProject(u"root"_s));
    QVERIFY(window.create(kTitle, kOrigin, kSize));

    QWidget *top = window.window();
    QWidget *view = window.view();
    QVERIFY(top && view);
    QCOMPARE(view->objectName(), u"fakeRoot"_s);
    QCOMPARE(view->parentWidget(), top);
    QCOMPARE(top->windowTitle(), kTitle);
    // Origin and size are the frame's (the offscreen platform's is 2 pixels
    // wide); its screen is narrower than the window: shrunk to the work area.
    const QRect workArea = top->screen()->availableGeometry();
    // right() is the last pixel inside, hence the + 1. With a work area 800 wide, for example, 800
    // - 10 = 790 is left of the 1280.
    const QRect expected(kOrigin, kSize.boundedTo(QSize(workArea.right() + 1 - kOrigin.x(),
                                                         workArea.bottom() + 1 - kOrigin.y())));
    // Fails on a screen with room for the full size, where the shrinking would go untested.
    QVERIFY(expected.size() != kSize);
    QCOMPARE(top->frameGeometry(), expected);
    QVERIFY(top->geometry() != top->frameGeometry());
    QCOMPARE(view->geometry(), top->rect());
    // internalWinId() reports the native window without creating one, as winId() would, so this
    // shows that create() made it while the window was still hidden.
    QVERIFY(top->internalWinId() != 0);
    QVERIFY(!top->isVisible());

    // Installed before the event loop runs again, so the first paint is not missed. The view may
    // paint more than once, which is why the checks look at the first entry and not at the whole
    // list.
    FrameRecorder recorder(top, view);
    QTRY_VERIFY(top->isVisible());
    QVERIFY(!recorder.events.isEmpty());
    QCOMPARE(recorder.events.first(), u"view painted"_s);
    QVERIFY(recorder.events.contains(u"window shown"_s));
}

void TestHostWindow::entryReceivesArgumentsAndAssets()
{
    const std::vector<std::string> arguments{"--x", "\xE5\xAE\xB6", ""};
    EngineWindow window(fakeProject(u"root"_s, arguments));
    QVERIFY(window.create(kTitle, kOrigin, kSize));

    QWidget *view = window.view();
    QVERIFY(view);
    // The last argument arrives as an empty string, and QString() compares equal to it.
    QCOMPARE(view->property("entryArguments").toStringList(), (QStringList{u"--x"_s, u"家"_s, QString()}));
    QVERIFY(view->property("argumentsTerminated").toBool());
    QCOMPARE(view->property("assetsDir").toString(), QDir(fakeDataFolder(u"root"_s)).absoluteFilePath(u"assets"_s));
    window.destroy();
}

void TestHostWindow::createFailsWithoutView_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("library missing") << u"missing"_s;
    QTest::newRow("entry missing") << u"no_entry"_s;
    QTest::newRow("entry returns no view") << u"null_root"_s;
}

void TestHostWindow::createFailsWithoutView()
{
    QFETCH(QString, kind);
    EngineWindow window(fakeProject(kind));
    // After a failed create() the view must be null at once, whereas the window is required to be
    // null after destroy().
    QVERIFY(!window.create(kTitle, kOrigin, kSize));
    QVERIFY(!window.view());
    window.destroy();
    QVERIFY(!window.window());
    // Nothing is left to show itself from the event loop.
    QTest::qWait(50);
    QVERIFY(!anyTopLevelVisible());
}

void TestHostWindow::viewFollowsClientArea()
{
    EngineWindow window(fakeProject(u"root"_s));
    QVERIFY(window.create(kTitle, kOrigin, kSize));
    QTRY_VERIFY(window.window()->isVisible());

    // resize() sets the client size without the frame, so the view must become exactly 900x500, at
    // 0,0 of its parent.
    window.window()->resize(900, 500);
    QTRY_COMPARE(window.view()->geometry(), QRect(0, 0, 900, 500));
    QCOMPARE(window.clientArea(), QRect(0, 0, 900, 500));
}

void TestHostWindow::activationKeepsFocusInsideView()
{
    EngineWindow window(fakeProject(u"root"_s));
    QVERIFY(window.create(kTitle, kOrigin, kSize));
    QWidget *top = window.window();
    QWidget *view = window.view();
    QTRY_VERIFY(top->isVisible());
    top->activateWindow();
    QTRY_VERIFY(top->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), view);

    // A field of the view that had the focus gets it back on reactivation,
    // rather than the view taking it.
    auto *field = view->findChild<QLineEdit *>(u"fakeField"_s);
    QVERIFY(field);
    field->setFocus();
    // Having no parent, this widget is a window of its own, and activating it takes the activation
    // away from top.
    QWidget other;
    other.setGeometry(200, 200, 100, 100);
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    top->activateWindow();
    QTRY_VERIFY(top->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestHostWindow::closeDestroysViewThenWindow()
{
    EngineWindow window(fakeProject(u"root"_s));
    QVERIFY(window.create(kTitle, kOrigin, kSize));
    QPointer<QWidget> top = window.window();
    QPointer<QWidget> view = window.view();
    QTRY_VERIFY(top->isVisible());

    // The view must go while its parent still exists; it tells by its parent.
    bool parentAliveWhenViewWent = false;
    // The order has to be noted at this moment: once both are gone, two null pointers no longer
    // tell which went first.
    connect(view, &QObject::destroyed, this, [&] { parentAliveWhenViewWent = !top.isNull(); });

    QVERIFY(top->close());
    // Closing may finish in the event loop, so the window is waited for. The view is not, because
    // it must already be gone by then.
    QTRY_VERIFY(top.isNull());
    QVERIFY(view.isNull());
    QVERIFY(parentAliveWhenViewWent);
    QVERIFY(!window.window());
    QVERIFY(!window.view());
}

void TestHostWindow::destroyBeforeFirstFrameShowsNothing()
{
    EngineWindow window(fakeProject(u"root"_s));
    QVERIFY(window.create(kTitle, kOrigin, kSize));
    // The test has run no event loop since create(), so the window has not been shown yet; the
    // wait below would reveal a show that was still pending.
    window.destroy();
    QTest::qWait(50);
    QVERIFY(!anyTopLevelVisible());

    // The window can be created again after a destroy.
    QVERIFY(window.create(kTitle, kOrigin, kSize));
    QTRY_VERIFY(window.window()->isVisible());
}

// The tests use widgets, so QTEST_MAIN sets up the application object they need. The definition
// below it still runs as a test, since slots are found through the class declaration.
QTEST_MAIN(TestHostWindow)
void TestHostWindow::windowIsAFrameToAssistiveTechnology()
{
    EngineWindow window(fakeProject(u"root"_s));
    QVERIFY(window.create(kTitle, kOrigin, kSize));
    // The test does not wait for the window to show: role and name must be right from create() on.
    // The interfaces go with their widgets, so they are read before destroy().
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(window.window());
    QVERIFY(frame);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), kTitle);
    // The view inside stays a client area, and the frame's child.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window.view());
    QCOMPARE(view->role(), QAccessible::Client);
    // Qt caches one interface per object, so comparing the pointers is enough.
    QCOMPARE(view->parent(), frame);
    window.destroy();
}

#include "tst_host_window.moc"
