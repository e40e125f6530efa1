#include "win32_window.h"

#include "native_host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The monitor containing `point`, else the one whose edge is closest to it.
QScreen *screenNearest(QPoint point)
{
    if (QScreen *screen = QGuiApplication::screenAt(point))
        return screen;
    QScreen *nearest = QGuiApplication::primaryScreen();
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect geometry = screen->geometry();
        const qint64 dx = qMax(0, qMax(geometry.left() - point.x(), point.x() - geometry.right()));
        const qint64 dy = qMax(0, qMax(geometry.top() - point.y(), point.y() - geometry.bottom()));
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Qt reads a plain top-level QWidget as a client area ("filler" to AT-SPI);
// the program's window is a frame to assistive technology, named by its title.
QAccessibleInterface *windowInterface(const QString &className, QObject *object)
{
    if (className != u"QWidget"_s)
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || widget->objectName() != u"polanicaWindow"_s || !widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

Win32Window::Win32Window()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    // After QApplication's own factory, which would otherwise answer first.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

Win32Window::~Win32Window()
{
    destroy();
}

bool Win32Window::create(const QString &title, QPoint origin, QSize size)
{
    destroy();

    // Qt's platform plugin registers the native window class (and drops it
    // when the application ends); the program icon is set on the window below.
    m_window = std::make_unique<QWidget>();
    m_window->setObjectName(u"polanicaWindow"_s);
    m_window->setWindowTitle(title);
    // Origin and size are the frame's, in logical pixels of the monitor
    // nearest the origin. Until the native window exists its frame is not
    // known: the client area stands there meanwhile.
    QScreen *screen = screenNearest(origin);
    if (screen)
        m_window->setScreen(screen);
    m_window->setGeometry(QRect(origin, size));
    m_window->installEventFilter(this);

    // Creates the native window without showing it.
    m_creatingNativeWindow = true;
    const WId handle = m_window->winId();
    m_creatingNativeWindow = false;
    if (!handle) {
        m_window.reset();
        return false;
    }
    placeFrame(screen, origin, size);

    NativeHost::setProgramIcon(handle);
    NativeHost::applyTitleBarTheme(handle);
    return onCreate();
}

bool Win32Window::show()
{
    if (!m_window)
        return false;
    const bool wasVisible = m_window->isVisible();
    m_window->show();
    return wasVisible;
}

void Win32Window::placeFrame(QScreen *screen, QPoint origin, QSize size)
{
    const WindowPlacement::Rect logical{origin.x(), origin.y(), size.width(), size.height()};
    // The process is per-monitor DPI aware (PerMonitorV2, which Qt 6 sets on
    // Windows and the manifest declares): Qt's device pixel ratio of the
    // monitor is its DPI / 96.
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    const auto nativeOrigin = WindowPlacement::frame(logical, scale, {});
    const auto workArea = NativeHost::workAreaNear(nativeOrigin.x, nativeOrigin.y);
    const auto margins = NativeHost::frameMargins(m_window->winId());
    if (workArea && margins) {
        // Windows: the frame to the physical pixel. Qt places the client area
        // in logical pixels, rounding each to whole physical ones; it is told
        // the client area it will find, then the frame is placed exactly.
        // When the window shows, Qt compares its own idea of the client area
        // with Windows': both name the same logical rectangle.
        const auto frame = WindowPlacement::frame(logical, scale, *workArea);
        const QPoint screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
        const auto client = WindowPlacement::toLogical(WindowPlacement::client(frame, *margins), scale,
                                                       screenOrigin.x(), screenOrigin.y());
        m_window->setGeometry(client.x, client.y, client.width, client.height);
        NativeHost::setFrameGeometry(m_window->winId(), frame);
        return;
    }
    // Elsewhere through Qt, in logical pixels, with the frame the window
    // manager reports (none before the window is mapped).
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const auto frame = WindowPlacement::frame(
        logical, 1.0, {available.x(), available.y(), available.width(), available.height()});
    const QMargins frameMargins = m_window->windowHandle() ? m_window->windowHandle()->frameMargins() : QMargins();
    m_window->setGeometry(QRect(frame.x, frame.y, frame.width, frame.height).marginsRemoved(frameMargins));
}

void Win32Window::setChildContent(QWidget *content)
{
    m_childContent = content;
    if (!m_window || !content)
        return;
    // setParent() re-styles the whole tree even for the same parent.
    if (content->parentWidget() != m_window.get())
        content->setParent(m_window.get());
    content->setGeometry(clientArea());
    // A reparented widget is hidden until shown; it appears with the window.
    content->show();
    content->update();
    content->setFocus(Qt::OtherFocusReason);
}

void Win32Window::setQuitOnClose(bool quitOnClose)
{
    m_quitOnClose = quitOnClose;
}

QRect Win32Window::clientArea() const
{
    return m_window ? m_window->rect() : QRect();
}

QWidget *Win32Window::window() const
{
    return m_window.get();
}

QWidget *Win32Window::childContent() const
{
    return m_childContent;
}

void Win32Window::destroy()
{
    onDestroy();
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window.reset();
    }
}

bool Win32Window::messageHandler(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        // Qt hides the window once the close is accepted; it is destroyed
        // right after, outside this event's delivery.
        QMetaObject::invokeMethod(this, &Win32Window::handleDestroyed, Qt::QueuedConnection);
        break;
    case QEvent::Resize:
        if (m_childContent)
            m_childContent->setGeometry(clientArea());
        break;
    case QEvent::WindowActivate:
        // The content takes the focus unless one of its own widgets holds it,
        // which Qt gives back on activation by itself.
        if (m_childContent) {
            QWidget *focused = m_window->focusWidget();
            if (focused != m_childContent && !m_childContent->isAncestorOf(focused))
                m_childContent->setFocus(Qt::ActiveWindowFocusReason);
        }
        break;
    // A DPI change (WM_DPICHANGED) needs nothing here: Qt moves and resizes
    // the window to the suggested rectangle and rescales its content.
    default:
        break;
    }
    return false;
}

bool Win32Window::onCreate()
{
    return true;
}

void Win32Window::onDestroy() { }

bool Win32Window::eventFilter(QObject *watched, QEvent *event)
{
    if (m_window && watched == m_window.get())
        return messageHandler(event);
    return QObject::eventFilter(watched, event);
}

bool Win32Window::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result);
    if (eventType != "windows_generic_MSG"_ba)
        return false;
    const NativeHost::NativeMessage native = NativeHost::classifyMessage(message);
    switch (native.kind) {
    case NativeHost::MessageKind::NonClientCreate:
        // Qt's window procedure passes WM_NCCREATE to the filters before its
        // own handling; during create() the window being made is ours.
        if (m_creatingNativeWindow)
            NativeHost::enableNonClientDpiScaling(native.window);
        break;
    case NativeHost::MessageKind::ThemeChanged:
        if (m_window && native.window == m_window->internalWinId())
            NativeHost::applyTitleBarTheme(native.window);
        break;
    case NativeHost::MessageKind::Other:
        break;
    }
    // Qt still handles every message itself.
    return false;
}

void Win32Window::handleDestroyed()
{
    // A close that was refused leaves the window up.
    if (!m_window || m_window->isVisible())
        return;
    destroy();
    if (m_quitOnClose)
        QCoreApplication::exit(0);
}
