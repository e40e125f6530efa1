#include "hover_refresh.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Widgets still marked as under the pointer that it has left; Qt tracks only
// the last one it told, so after a popup or another window others may remain.
void clearStaleHover(QWidget *window, const QPoint &globalCursor)
{
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->testAttribute(Qt::WA_UnderMouse)
            && !widget->rect().contains(widget->mapFromGlobal(globalCursor))) {
            widget->setAttribute(Qt::WA_UnderMouse, false);
            widget->update();
        }
    }
}

void refreshNow(QWidget *window)
{
    if (!window->isVisible() || QApplication::activePopupWidget()
        || QGuiApplication::mouseButtons() != Qt::NoButton) {
        return;
    }
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    const QPoint global = QCursor::pos(window->screen());
    const QPoint local = window->mapFromGlobal(global);
    if (window->rect().contains(local)) {
        // Delivered like a real move, so that Qt sends the leave and enter
        // events itself and every hover look follows.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(handle, &move);
    }
    clearStaleHover(window, global);
}

} // namespace

namespace HoverRefresh {

void schedule(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    static const char kPending[] = "_hoverRefreshPending";
    if (window->property(kPending).toBool())
        return;
    window->setProperty(kPending, true);
    QMetaObject::invokeMethod(
        window,
        [window] {
            window->setProperty(kPending, false);
            refreshNow(window);
        },
        Qt::QueuedConnection);
}

} // namespace HoverRefresh
