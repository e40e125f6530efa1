/*
 * Draws an outline around one target widget from a separate overlay. setTarget() moves the overlay
 * into a host above the target, watch() filters the events of the target and its parents below
 * that host, and place() then recomputes the geometry or hides the ring. The host must be the
 * parent before watch(true) runs, because the walk up the parents stops there.
 */
#include "focus_ring.h"

#include "theme/app_colors.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// 3 + 2 = 5 px on each side, so a control of 100 by 40 gets a ring widget of 110 by 50.
constexpr int kMargin = FocusRing::kWidth + FocusRing::kOffset;

// Where the ring stands: the viewport of the nearest scroll area around the
// control, so that it scrolls and is cut like the page, else the window.
QWidget *hostFor(QWidget *control)
{
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
            return w;
        if (w->isWindow())
            return w;
    }
    return control->window();
}

} // namespace

FocusRing::FocusRing()
{
    setObjectName(u"focusRing"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

FocusRing::~FocusRing()
{
    watch(false);
}

void FocusRing::setTarget(QWidget *target)
{
    if (target == m_target)
        return;
    watch(false);
    m_target = target;
    if (!target) {
        hide();
        return;
    }
    QWidget *host = hostFor(target);
    // The host owns the ring as its child and deletes it with itself, so a holder needs a guarded
    // pointer. Changing the parent also hides the widget; place() shows it again.
    if (parentWidget() != host)
        setParent(host);
    watch(true);
    place();
}

qreal FocusRing::cornerRadius(const QWidget *control)
{
    const QVariant radius = control->property("focusRingRadius");
    if (radius.isValid())
        return radius.toReal();
    return control->height() / 2.0;
}

void FocusRing::watch(bool on)
{
    // Guarded pointers, because a watched widget may have been deleted since.
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    if (!on || !m_target)
        return;
    // The control moves on screen when it or any parent up to the host moves.
    for (QWidget *w = m_target; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::EnabledChange:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::place()
{
    // mapTo() below needs the host to be an ancestor of the target, which a ParentChange can undo.
    if (!m_target || !parentWidget() || !m_target->isVisible() || !m_target->isEnabled()
        || !parentWidget()->isAncestorOf(m_target)) {
        hide();
        return;
    }
    const QPoint origin = m_target->mapTo(parentWidget(), QPoint(0, 0));
    setGeometry(QRect(origin, m_target->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so an inset of 1.5 keeps the whole stroke inside the widget.
    // For a control 40 high with the default radius, the path's radius is 20 + 2 + 1.5 = 23.5,
    // exactly half of the path's height of 47.
    const qreal half = kWidth / 2.0;
    const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
    const qreal radius = cornerRadius(m_target) + kOffset + half;
    QPen pen(AppColors::color(AppColors::secondary), kWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, qMin(radius, ring.height() / 2), qMin(radius, ring.height() / 2));
}
