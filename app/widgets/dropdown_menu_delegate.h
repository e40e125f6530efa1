#pragma once

#include <QStyledItemDelegate>

// The entries of a drop-down's menu as Material 3 draws them: 48 high, the
// text in bodyLarge 16 px from the start edge, a state layer under the
// pointer or the keyboard's current entry and a stronger one for the entry
// already chosen. The text never moves between these states.
class DropdownMenuDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kEntryHeight = 48;
    static constexpr int kTextInset = 16;

    explicit DropdownMenuDelegate(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DropdownMenuDelegate)

    // The row of the entry already chosen in the field, marked as selected.
    void setChosenRow(int row) { m_chosenRow = row; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_chosenRow = -1;
};
