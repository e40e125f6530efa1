/*
 * Runs one window's message queue and places the current bar along the bottom edge. A queued bar
 * is shown at once if none is current; otherwise it waits until the dismissed signal of the one
 * before it moves the queue on. Placing a bar also announces the height it covers, and the
 * window's resize events, seen through an event filter, place it again.
 */
#include "snack_bar_host.h"

#include "dialog_scrim.h"
#include "snack_bar.h"

#include <QEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr char kHostName[] = "snackBarHost";

} // namespace

SnackBarHost::SnackBarHost(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // find looks the host up by this name, so without it forWindow would create another host on
    // each call.
    setObjectName(QString::fromLatin1(kHostName));
    window->installEventFilter(this);
}

SnackBarHost *SnackBarHost::forWindow(QWidget *window)
{
    if (SnackBarHost *host = find(window))
        return host;
    return new SnackBarHost(window);
}

SnackBarHost *SnackBarHost::find(const QWidget *window)
{
    if (!window)
        return nullptr;
    return window->findChild<SnackBarHost *>(QString::fromLatin1(kHostName), Qt::FindDirectChildrenOnly);
}

void SnackBarHost::enqueue(SnackBar *bar)
{
    connect(bar, &SnackBar::dismissed, this, [this, bar] { onDismissed(bar); });
    m_waiting.append(bar);
    if (!m_current)
        showNext();
}

QList<SnackBar *> SnackBarHost::messages() const
{
    QList<SnackBar *> result;
    if (m_current)
        result.append(m_current);
    // Bars destroyed while waiting leave null pointers behind, which are skipped.
    for (const QPointer<SnackBar> &bar : m_waiting) {
        if (bar)
            result.append(bar);
    }
    return result;
}

void SnackBarHost::showNext()
{
    while (!m_waiting.isEmpty()) {
        const QPointer<SnackBar> next = m_waiting.takeFirst();
        if (next && !next->isDismissed()) {
            // place works on m_current, so it is set first; placing before show lets the bar
            // appear in its final position.
            m_current = next;
            place();
            next->show();
            next->start();
            return;
        }
    }
}

void SnackBarHost::onDismissed(SnackBar *bar)
{
    bar->hide();
    // The signal comes from inside the bar's own dismiss, so deleting it here directly would pull
    // the object from under running code.
    bar->deleteLater();
    m_waiting.removeAll(bar);
    if (m_current == bar) {
        m_current = nullptr;
        showNext();
        // Released only when no bar follows, so going from a bar 48 high to one 62 high announces
        // 62 and not 0 in between.
        if (!m_current)
            reserve(0);
    }
}

int SnackBarHost::reservedHeight() const
{
    return m_reserved;
}

void SnackBarHost::reserve(int height)
{
    // Resizes that leave the height unchanged announce nothing.
    if (height == m_reserved)
        return;
    m_reserved = height;
    // Heard by every page the window has shown (PageScaffold).
    Q_EMIT reservedChanged(height);
}

void SnackBarHost::place()
{
    if (!m_current)
        return;
    const int width = m_window->width();
    // heightForWidth is -1 when the height does not depend on the width; the minimum height wins
    // then. In a window 600 high, a bar of 48 starts at 552.
    const int height = qMax(m_current->minimumHeight(), m_current->heightForWidth(width));
    m_current->setGeometry(0, m_window->height() - height, width, height);
    m_current->raise();
    reserve(height);
    // Open dialogs stay above the message.
    const QList<DialogScrim *> scrims = m_window->findChildren<DialogScrim *>(Qt::FindDirectChildrenOnly);
    // Children are listed in stacking order, so raising the dialogs in turn keeps their order
    // among themselves.
    for (DialogScrim *scrim : scrims) {
        if (scrim->isVisible())
            scrim->raise();
    }
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    // The event is passed on, so the window still handles its own resize.
    return QObject::eventFilter(watched, event);
}
