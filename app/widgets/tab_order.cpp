/*
 * Collects the shown widgets under a root by walking the tree: childrenOnScreen() sorts one
 * parent's children into rows, and walk() adds each child followed by its own contents. Both
 * stops() and next() start from that full list and apply isStop() afterwards, so next() can find
 * its place from a container or a disabled field too. Nothing is kept between calls; each call
 * reads the geometry as it is then.
 */
#include "tab_order.h"

#include <QWidget>

#include <algorithm>

namespace {

struct Placed
{
    QWidget *widget;
    QRect rect;
};

bool shownUnder(const QWidget *widget, const QWidget *root)
{
    // isVisibleTo() asks whether the widget would show if `root` did, so the order can be worked
    // out under a hidden root, while isStop() needs real visibility.
    return !widget->isWindow() && widget->isVisibleTo(root) && !widget->isHidden();
}

// `parent`'s shown children in reading order. A child starting above the
// middle of the first one of the current row stands beside it; the row then
// reads from the start edge.
QList<QWidget *> childrenOnScreen(const QWidget *parent, const QWidget *root)
{
    QList<Placed> placed;
    const QObjectList &children = parent->children();
    for (QObject *object : children) {
        if (!object->isWidgetType())
            continue;
        auto *child = static_cast<QWidget *>(object);
        if (shownUnder(child, root))
            placed.append({child, child->geometry()});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed &a, const Placed &b) { return a.rect.top() < b.rect.top(); });
    const bool rightToLeft = parent->isRightToLeft();
    QList<QWidget *> ordered;
    ordered.reserve(placed.size());
    for (qsizetype start = 0; start < placed.size();) {
        const QRect &first = placed.at(start).rect;
        const int middle = first.top() + first.height() / 2;
        qsizetype end = start + 1;
        // With a first child at top 10 and height 20 the middle is 20: a top of 19 joins the row,
        // 20 opens the next. The `+ 1` keeps children with equal tops together when the first is
        // at most one pixel high.
        while (end < placed.size() && placed.at(end).rect.top() < std::max(middle, first.top() + 1))
            ++end;
        // `first` refers into `placed`, so the row's end has to be found before this sort moves
        // the elements.
        std::stable_sort(placed.begin() + start, placed.begin() + end, [rightToLeft](const Placed &a, const Placed &b) {
            return rightToLeft ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
        });
        for (qsizetype i = start; i < end; ++i)
            ordered.append(placed.at(i).widget);
        start = end;
    }
    return ordered;
}

// Every shown widget under `root`, each before what it holds, in reading order.
void walk(const QWidget *parent, const QWidget *root, QList<QWidget *> &out)
{
    const QList<QWidget *> children = childrenOnScreen(parent, root);
    for (QWidget *child : children) {
        out.append(child);
        walk(child, root, out);
    }
}

} // namespace

namespace TabOrder {

bool isStop(const QWidget *widget)
{
    return widget && !widget->isWindow() && widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
           && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

QList<QWidget *> stops(const QWidget *root)
{
    QList<QWidget *> all;
    walk(root, root, all);
    all.removeIf([](const QWidget *widget) { return !isStop(widget); });
    return all;
}

QWidget *next(const QWidget *root, const QWidget *from, bool forward)
{
    QList<QWidget *> all;
    walk(root, root, all);
    qsizetype at = -1;
    // Climbs from `from` to its nearest listed ancestor; `root` itself is not in the list, so
    // reaching it leaves `at` at -1.
    for (const QWidget *w = from; w && at < 0; w = w == root ? nullptr : w->parentWidget())
        at = all.indexOf(w);
    const qsizetype count = all.size();
    if (count == 0)
        return nullptr;
    // From outside every shown widget: the first (or last) stop.
    if (at < 0)
        at = forward ? count - 1 : 0;
    for (qsizetype step = 1; step <= count; ++step) {
        // Adding `count` keeps the index from going negative: at 0 going back among 5, -1 % 5 is
        // -1, which becomes 4.
        const qsizetype index = ((forward ? at + step : at - step) % count + count) % count;
        if (isStop(all.at(index)) && all.at(index) != from)
            return all.at(index);
    }
    // No other stop was found, so the focus stays on `from` if it is one.
    return isStop(from) ? const_cast<QWidget *>(from) : nullptr;
}

} // namespace TabOrder
