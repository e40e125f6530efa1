/*
 * Filters touch events on their way to top-level windows, shifts those that start just beside a
 * small control onto it, and makes mouse clicks out of taps. For each touch event eventFilter()
 * first notes a possible tap, then moveTouch() resends a shifted copy if a finger needs one, and
 * followTap() judges the original, unshifted positions. Both ask targetAt() which control is
 * meant, so touch and click land on the same one. Offsets and the tap candidate last from press to
 * release, and m_resending keeps the filter from handling its own copy.
 */
#include "touch_targets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>
#include <QTouchEvent>
#include <QWindow>

#include <limits>

namespace {

// Turns null when the application deletes its child, so install() works again for a later
// application object.
QPointer<TouchTargets> s_instance;

// A widget that takes a touch itself where it is drawn.
bool isControl(const QWidget *widget)
{
    // Text fields and sliders keep a touch that lands on them but attract none from nearby, as
    // growsToTarget() leaves them out.
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QAbstractSlider *>(widget);
}

// What grows to a touch target: the small controls.
bool growsToTarget(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget);
}

// Where `widget` can show in `window`: the views of the scroll areas
// around it.
QRect clipOf(const QWidget *widget, const QWidget *window)
{
    // Only scroll views cut here, so a target may reach past a plain parent that fits tightly
    // around its button; shownPart() cuts by every parent.
    QRect clip = window->rect();
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w))
            clip &= QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
    }
    return clip;
}

// The part of `widget` that shows in `window`, and takes a touch there: cut
// by every widget around it.
QRect shownPart(const QWidget *widget, const QWidget *window)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return shown & window->rect();
}

QRect grownToTarget(const QRect &rect)
{
    // A 33 x 60 control gets dx = 15 and dy = 0: 7 pixels more on the left and 8 on the right make
    // 48, and the height stays. The uneven split keeps odd differences from losing a pixel.
    const int dx = qMax(0, TouchTargets::kMinimumSize - rect.width());
    const int dy = qMax(0, TouchTargets::kMinimumSize - rect.height());
    return rect.adjusted(-dx / 2, -dy / 2, dx - dx / 2, dy - dy / 2);
}

int distance(const QRect &rect, const QPoint &point)
{
    // Squared, as the results are only compared. QRect::right() is the last pixel inside: for left
    // 10 and width 20 it is 29, so a point at x 35 is 6 away and gives 36. Points inside give 0.
    const int dx = qMax(0, qMax(rect.left() - point.x(), point.x() - rect.right()));
    const int dy = qMax(0, qMax(rect.top() - point.y(), point.y() - rect.bottom()));
    return dx * dx + dy * dy;
}

// Whether a finger moves a page now, or a page glides on after one.
bool anythingScrolls()
{
    const QList<QScroller *> scrollers = QScroller::activeScrollers();
    for (const QScroller *scroller : scrollers) {
        // A scroller that is merely pressed does not count, since that finger may still turn out
        // to tap.
        if (scroller->state() == QScroller::Dragging || scroller->state() == QScroller::Scrolling)
            return true;
    }
    return false;
}

QWidget *topLevelOf(QObject *watched)
{
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window)
        return nullptr;
    // An application filter sees the events of every object; the null for anything but a top-level
    // widget's window lets the same touch pass untouched when it goes on to the widgets.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top->windowHandle() == window)
            return top;
    }
    return nullptr;
}

} // namespace

TouchTargets::TouchTargets() = default;

TouchTargets::~TouchTargets() = default;

void TouchTargets::install()
{
    // Without a QApplication this does nothing, so it has to be called after one is created.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (s_instance || !application)
        return;
    auto *targets = new TouchTargets;
    targets->setParent(application);
    s_instance = targets;
    application->installEventFilter(targets);
    // Taps are clicked by the filter, once they are known to be taps.
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
}

void TouchTargets::enableFingerScrolling(QAbstractScrollArea *area)
{
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // The page stops at its ends rather than being pulled past them.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // scrollerProperties() returned a copy, so the changes count only once they are set back.
    scroller->setScrollerProperties(properties);
}

QWidget *TouchTargets::targetAt(QWidget *window, const QPoint &position, QPoint *onTarget)
{
    QWidget *under = window->childAt(position);
    // The control under the finger keeps it; on a table's cells only the
    // table's own buttons compete.
    QWidget *scope = window;
    // Walks outwards from the innermost widget, so a button inside a table cell is met before the
    // table. A disabled control does not end the search, and a neighbour may then take the touch.
    for (QWidget *w = under; w && w != window; w = w->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            scope = view->viewport();
            break;
        }
        if (isControl(w) && w->isEnabled())
            return nullptr;
    }
    QWidget *best = nullptr;
    QRect bestShown;
    int bestDistance = std::numeric_limits<int>::max();
    const QList<QWidget *> widgets = scope->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // findChildren() also returns the contents of child dialogs, which are windows of their
        // own and cannot be mapped into this one.
        if (!growsToTarget(widget) || !widget->isVisible() || !widget->isEnabled() || widget->window() != window)
            continue;
        const QRect drawn(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const QRect clip = clipOf(widget, window);
        const QRect shown = shownPart(widget, window);
        if (shown.isEmpty())
            continue;
        // A control scrolled half out takes a touch only where it shows.
        const QRect target = grownToTarget(drawn) & clip;
        if (!target.contains(position))
            continue;
        // Measured to the visible part and not to the grown target, so where two targets overlap
        // the nearer control wins; on a tie the first one found stays.
        const int away = distance(shown, position);
        if (away < bestDistance) {
            best = widget;
            bestShown = shown;
            bestDistance = away;
        }
    }
    if (best && onTarget) {
        // One pixel inside the edge. For a 24 x 24 button at (100, 100) the target spans 88 to 135
        // each way; a touch at (92, 110) goes to (101, 110), an offset of (9, 0).
        const QRect inside = bestShown.adjusted(1, 1, -1, -1);
        *onTarget = QPoint(qBound(inside.left(), position.x(), inside.right()),
                           qBound(inside.top(), position.y(), inside.bottom()));
    }
    return best;
}

bool TouchTargets::eventFilter(QObject *watched, QEvent *event)
{
    // sendEvent() in moveTouch() passes through this filter again; without this the copy would be
    // handled as a new touch.
    if (m_resending)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (QWidget *window = topLevelOf(watched)) {
            auto *touch = static_cast<QTouchEvent *>(event);
            if (event->type() == QEvent::TouchBegin) {
                // A touch that stops a gliding page only stops it.
                const QEventPoint &first = touch->points().constFirst();
                m_tap = Tap{first.id(), window->mapFromGlobal(first.globalPosition()), !anythingScrolls()};
            }
            // The tap is noted before this call, because delivering the touch may stop the very
            // glide that anythingScrolls() looks for.
            const bool moved = moveTouch(window, event);
            followTap(window, touch);
            return moved;
        }
        break;
    default:
        break;
    }
    return false;
}

bool TouchTargets::moveTouch(QWidget *window, QEvent *event)
{
    auto *touch = static_cast<QTouchEvent *>(event);
    QList<QEventPoint> moved;
    bool anyMoved = false;
    for (const QEventPoint &point : touch->points()) {
        if (point.state() == QEventPoint::Pressed) {
            QPoint onTarget;
            const QPoint at = window->mapFromGlobal(point.globalPosition()).toPoint();
            // Decided once at the press and kept until release, so a finger that slides away keeps
            // its offset and the movement has no jump.
            m_touchOffsets.insert(point.id(), targetAt(window, at, &onTarget) ? onTarget - at : QPoint());
        }
        // Read before the entry is removed, so the release is shifted too. A finger without an
        // entry gets a null offset.
        const QPoint offset = m_touchOffsets.value(point.id());
        if (point.state() == QEventPoint::Released || event->type() == QEvent::TouchCancel)
            m_touchOffsets.remove(point.id());
        anyMoved = anyMoved || !offset.isNull();
        moved.append(QEventPoint(point.id(), point.state(), point.scenePosition() + offset,
                                 point.globalPosition() + offset));
    }
    // With no finger shifted, the original goes on as it is; otherwise all fingers travel in the
    // copy, the others at their own positions.
    if (!anyMoved)
        return false;
    QTouchEvent copy(event->type(), touch->pointingDevice(), touch->modifiers(), moved);
    copy.setTimestamp(touch->timestamp());
    m_resending = true;
    QCoreApplication::sendEvent(window->windowHandle(), &copy);
    m_resending = false;
    // The original is swallowed, so it has to carry the answer the copy received.
    event->setAccepted(copy.isAccepted());
    return true;
}

void TouchTargets::followTap(QWidget *window, const QTouchEvent *touch)
{
    if (!m_tap.possible)
        return;
    if (touch->type() == QEvent::TouchCancel || touch->points().size() > 1) {
        // Stays off until the next TouchBegin, so lifting the second finger does not bring the tap
        // back.
        m_tap.possible = false;
        return;
    }
    const QEventPoint &point = touch->points().constFirst();
    if (point.id() != m_tap.pointId)
        return;
    // Drawn further than a drag starts, or scrolling something: no tap.
    const qreal reach = QGuiApplication::styleHints()->startDragDistance();
    // With a drag distance of 10, a finger lifted 6 across and 7 down (about 9.2) still taps; 6
    // and 8 (exactly 10) does not. Returning to the start later does not help.
    if (QLineF(window->mapFromGlobal(point.globalPosition()), m_tap.start).length() >= reach || anythingScrolls()) {
        m_tap.possible = false;
        return;
    }
    if (touch->type() != QEvent::TouchEnd)
        return;
    m_tap.possible = false;
    // Clicked where the finger came down, on the control it was moved to,
    // once the touch itself has been delivered.
    QPoint at = m_tap.start.toPoint();
    QPoint onTarget;
    // Looked up anew, as moveTouch() has already dropped the offset at release. Without a target
    // nearby the click stays at the start point.
    if (targetAt(window, at, &onTarget))
        at = onTarget;
    const QPointF global = window->mapToGlobal(QPointF(at));
    QWindow *handle = window->windowHandle();
    const QPointingDevice *device = touch->pointingDevice();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        auto *click = new QMouseEvent(type, at, at, global, Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      touch->modifiers(), device);
        // Posted and not sent, because the filter is still running and an unshifted touch reaches
        // its window only after it returns. The event queue takes ownership of the event.
        QCoreApplication::postEvent(handle, click);
    }
}
