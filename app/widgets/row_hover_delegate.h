#pragma once

#include "app_export.h"

#include <QStringList>
#include <QStyledItemDelegate>

class SavedAnswersTable;

// A cell of the saved answers table that shows the hover of its whole row,
// as a list of records does, rather than of the one cell under the pointer.
// A text that does not fit on one line breaks by the program's one rule
// (LineBreaking), its last line ending in "…" when the cell is too low.
class POLANICA_APP_EXPORT RowHoverDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RowHoverDelegate(const SavedAnswersTable *table);
    Q_DISABLE_COPY_MOVE(RowHoverDelegate)

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The lines the cell shows its text in.
    QStringList shownLines(const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // The row's background (hover, selection) without the cell's text.
    void paintBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    // Where the cell's text goes, and whether it wraps there.
    QRect textArea(const QStyleOptionViewItem &item, bool *wraps) const;
    QStringList wrappedLines(const QStyleOptionViewItem &item, const QRect &area) const;
    void paintLines(QPainter *painter, const QStyleOptionViewItem &item, const QRect &area) const;
    void paintHover(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    const SavedAnswersTable *m_table;
};
