#pragma once

#include <QStyledItemDelegate>

// The "種別" cell of the saved answers table: a small chip with white bold
// text, blue for a saved interview and orange for a draft.
class SavedKindChipDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SavedKindChipDelegate(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedKindChipDelegate)

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
