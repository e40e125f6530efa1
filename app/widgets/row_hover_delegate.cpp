/*
 * Tints a cell when its row is the one the table reports as hovered, then draws the item over the
 * tint. Since each cell compares only its row, the whole row lights up.
 */
#include "row_hover_delegate.h"

#include "saved_answers_table.h"

#include "theme/app_colors.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

// The table becomes the delegate's parent and so deletes it; QObject needs a non-const parent,
// while m_table is only read.
RowHoverDelegate::RowHoverDelegate(const SavedAnswersTable *table)
    : QStyledItemDelegate(const_cast<SavedAnswersTable *>(table))
    , m_table(table)
{
}

void RowHoverDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The view marks only the cell under the pointer; the row's hover is
    // painted by paintHover instead.
    option->state.setFlag(QStyle::State_MouseOver, false);
}

void RowHoverDelegate::paintHover(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (index.row() == m_table->hoveredRow())
        painter->fillRect(option.rect, AppColors::withOpacity(AppColors::onSurface, AppColors::hoverOpacity));
}

void RowHoverDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The tint goes first, as it would otherwise lie over the text.
    paintHover(painter, option, index);
    QStyledItemDelegate::paint(painter, option, index);
}

void RowHoverDelegate::paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    paintHover(painter, option, index);
    // QStyledItemDelegate::paint would fill the text in again.
    QStyleOptionViewItem plain = option;
    // Virtual, so a subclass's options apply here too; it fills in the text from the index and
    // must therefore run before the text is cleared.
    initStyleOption(&plain, index);
    plain.text.clear();
    const QWidget *view = option.widget;
    // An option without a widget falls back to the application's style.
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
}
