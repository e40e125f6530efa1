#pragma once

#include <QAccessibleWidget>
#include <QHash>

QT_BEGIN_NAMESPACE
class QListView;
QT_END_NAMESPACE

// The open menu of a drop-down list as assistive technology reads it: a list
// of its entries, each with a press action that chooses it as a click or
// Enter does (the list takes the entry and closes). Qt's own interface gives
// the entries only a toggle of the view's selection, which chooses nothing.
// Entries are numbered by row, as the view's focus events number them.
class DropdownListAccessible final : public QAccessibleWidget
{
public:
    explicit DropdownListAccessible(QListView *view);
    ~DropdownListAccessible() override;
    Q_DISABLE_COPY_MOVE(DropdownListAccessible)

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QListView *view() const;

private:
    mutable QHash<int, QAccessible::Id> m_entries;
};
