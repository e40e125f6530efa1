#pragma once

#include <QStyledItemDelegate>

class SavedAnswersTable;

// A cell of the saved answers table that shows the hover of its whole row,
// as a list of records does, rather than of the one cell under the pointer.
class RowHoverDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RowHoverDelegate(const SavedAnswersTable *table);
    Q_DISABLE_COPY_MOVE(RowHoverDelegate)

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // The row's background (hover, selection) without the cell's text.
    void paintBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    void paintHover(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    const SavedAnswersTable *m_table;
};
