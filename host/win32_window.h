#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>

QT_BEGIN_NAMESPACE
class QScreen;
class QWidget;
QT_END_NAMESPACE

// The program's top-level window: created hidden with a DPI-scaled geometry,
// shown, filled with one child content widget, and ending the event loop when
// it is closed if asked to.
//
// The native window is a Qt top-level QWidget, so Qt's platform plugin owns
// the window class and procedure; this class keeps the duties on top of that:
// geometry on the monitor nearest the origin, the title-bar theme, the program
// icon, non-client DPI scaling, sizing and focusing the child, and
// quit-on-close. Qt events reach messageHandler(); the native messages Qt
// does not translate reach nativeEventFilter().
class Win32Window : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    Win32Window();
    ~Win32Window() override;
    Q_DISABLE_COPY_MOVE(Win32Window)

    // Creates the window, not yet visible, titled `title`, its frame (title
    // bar and borders included) at `origin` with `size`, both in logical
    // pixels of the monitor nearest `origin`, and never larger than that
    // monitor's work area. Any previous window is destroyed first. Returns
    // true when the window exists and onCreate() succeeded.
    bool create(const QString &title, QPoint origin, QSize size);

    // Shows the window; returns whether it was visible before.
    bool show();

    // Makes `content` the window's only child, filling the client area and
    // holding the keyboard focus.
    void setChildContent(QWidget *content);

    // When set, the window's destruction after a close ends the event loop
    // with exit code 0.
    void setQuitOnClose(bool quitOnClose);

    // The client rectangle, in the window's logical coordinates.
    QRect clientArea() const;

    // Runs onDestroy() and destroys the window if it still exists.
    void destroy();

    // The top-level window, or nullptr when there is none.
    QWidget *window() const;
    QWidget *childContent() const;

protected:
    // Handles one event of the top-level window; returns true to stop it there.
    virtual bool messageHandler(QEvent *event);
    // Called at the end of a successful create(); the base version returns true.
    virtual bool onCreate();
    // Called when the window is destroyed; the base version does nothing.
    virtual void onDestroy();

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void placeFrame(QScreen *screen, QPoint origin, QSize size);
    // The window went away after a close (WM_DESTROY in Win32 terms).
    void handleDestroyed();

    std::unique_ptr<QWidget> m_window;
    QPointer<QWidget> m_childContent;
    bool m_quitOnClose = false;
    // Set while create() makes the native window, so that its WM_NCCREATE is
    // known to be ours.
    bool m_creatingNativeWindow = false;
};
