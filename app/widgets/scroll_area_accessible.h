#pragma once

#include <QAccessibleWidget>

QT_BEGIN_NAMESPACE
class QAbstractScrollArea;
QT_END_NAMESPACE

// What assistive technology reads of a scroll area: the viewport, the two
// scroll-bar containers and the corner widget, if any.
//
// Qt 6.4's own interface lists a scroll bar only while it is shown and reads
// its list at any index it is given, so a client asking for a child it counted
// a moment before the bar went away (the window resized, the page changed)
// read past the end of the list and crashed the program. Here the children
// stay the same whether or not the bars are shown (a hidden one reports itself
// invisible, as hidden widgets do everywhere else), and an index out of range
// finds nothing.
class ScrollAreaAccessible final : public QAccessibleWidget
{
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea *area);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    QAbstractScrollArea *area() const;
    QWidgetList listedChildren() const;
};
