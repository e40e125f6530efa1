/*
 * Lists the parts of a scroll area for accessibility clients and finds them by index or screen
 * point. listedChildren() builds the list afresh from the live widgets at each call, and the other
 * child methods all go through it, so an index means the same in each of them.
 */
#include "scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea *area)
    : QAccessibleWidget(area, QAccessible::Client)
{
}

QAbstractScrollArea *ScrollAreaAccessible::area() const
{
    return static_cast<QAbstractScrollArea *>(widget());
}

bool ScrollAreaAccessible::isValid() const
{
    // The base class's test must come first, as area() can be used only while the widget exists.
    return QAccessibleWidget::isValid() && area()->viewport();
}

QWidgetList ScrollAreaAccessible::listedChildren() const
{
    // The order of appending sets the child indexes: viewport, horizontal bar, vertical bar,
    // corner.
    QWidgetList list;
    // Nothing of an area that is gone or going.
    if (!QAccessibleWidget::isValid())
        return list;
    const QAbstractScrollArea *scrollArea = area();
    if (QWidget *viewport = scrollArea->viewport())
        list.append(viewport);
    // The bars stand in containers of the area's own; those are the children.
    for (const QScrollBar *bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()}) {
        QWidget *container = bar ? bar->parentWidget() : nullptr;
        if (container && container != scrollArea && container->parentWidget() == scrollArea)
            list.append(container);
    }
    if (QWidget *corner = scrollArea->cornerWidget())
        list.append(corner);
    return list;
}

int ScrollAreaAccessible::childCount() const
{
    return static_cast<int>(listedChildren().size());
}

QAccessibleInterface *ScrollAreaAccessible::child(int index) const
{
    const QWidgetList list = listedChildren();
    if (index < 0 || index >= list.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(list.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    auto *childWidget = qobject_cast<QWidget *>(child->object());
    if (!childWidget)
        return -1;
    // A widget that isn't listed gives -1; that includes a scroll bar itself, since its container
    // is the child.
    return static_cast<int>(listedChildren().indexOf(childWidget));
}

QAccessibleInterface *ScrollAreaAccessible::childAt(int x, int y) const
{
    if (!isValid() || !area()->isVisible())
        return nullptr;
    const QWidgetList list = listedChildren();
    for (QWidget *child : list) {
        // Hidden bars stay in the list, so without this test one could catch a point that belongs
        // to what is visible there.
        if (!child->isVisible())
            continue;
        const QRect rect(child->mapToGlobal(QPoint(0, 0)), child->size());
        if (rect.contains(x, y))
            return QAccessible::queryAccessibleInterface(child);
    }
    return nullptr;
}
