#pragma once

#include "row_hover_delegate.h"

// The "種別" cell of the saved answers table: a small chip with white bold
// text, blue for a saved interview and orange for a draft.
class SavedKindChipDelegate final : public RowHoverDelegate
{
    Q_OBJECT

public:
    explicit SavedKindChipDelegate(const SavedAnswersTable *table);
    Q_DISABLE_COPY_MOVE(SavedKindChipDelegate)

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
