/*
 * Paints and measures the entries of a drop-down list. Two independent states combine here: the
 * chosen row, set from outside before the list opens, and the current row, read from the style
 * option. Painting and measuring use the same font and inset, so an entry given its hinted width
 * shows its text in full.
 */
#include "dropdown_menu_delegate.h"

#include "theme/app_colors.h"
#include "theme/app_typography.h"

#include <QPainter>

DropdownMenuDelegate::DropdownMenuDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void DropdownMenuDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The view reuses one painter for its rows, so pen and font are restored at the end.
    painter->save();
    const bool current = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
    // The chosen fill goes first and the translucent layer over it, so a row that is both chosen
    // and current shows both.
    if (index.row() == m_chosenRow)
        painter->fillRect(option.rect, AppColors::color(AppColors::secondaryContainer));
    if (current)
        painter->fillRect(option.rect, AppColors::withOpacity(AppColors::onSurface, AppColors::hoverOpacity));
    const QColor text = index.row() == m_chosenRow ? AppColors::color(AppColors::onSecondaryContainer)
                                                  : AppColors::color(AppColors::onSurface);
    painter->setPen(text);
    painter->setFont(AppTypography::font(AppTypography::input));
    const QRect area = option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
    // Text too wide for the row between its insets ends in an ellipsis.
    const QString label = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                            area.width());
    painter->drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter), label);
    painter->restore();
}

QSize DropdownMenuDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(AppTypography::font(AppTypography::input));
    // Text 100 px wide asks for 100 + 2 * 16 = 132.
    const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kTextInset;
    Q_UNUSED(option);
    return {width, kEntryHeight};
}
