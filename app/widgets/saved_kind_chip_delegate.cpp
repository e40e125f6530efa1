/*
 * Paints a table cell as a rounded chip around its text and reports the room such a chip needs.
 * paint() has the background drawn first, then takes the colour from KindRole and the text from
 * DisplayRole. Both methods measure with the same bold font and padding, so a change to one must
 * be made in the other.
 */
#include "saved_kind_chip_delegate.h"

#include "saved/saved_answers_model.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kChipHeight = 24;
constexpr int kChipPadding = 10;

} // namespace

SavedKindChipDelegate::SavedKindChipDelegate(const SavedAnswersTable *table)
    : RowHoverDelegate(table)
{
}

void SavedKindChipDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    paintBackground(painter, option, index);

    const bool saved = index.data(SavedAnswersModel::KindRole).toInt() == int(SavedListEntry::Kind::Saved);
    const QString text = index.data(Qt::DisplayRole).toString();
    QFont font = AppTypography::font(AppTypography::labelMedium);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) + 2 * kChipPadding;
    // The chip starts 8 px inside the cell and is centred vertically: in a cell 40 high at y 0,
    // center() is 19, so it runs from 7.5 to 31.5.
    const QRectF chip(option.rect.left() + 8, option.rect.center().y() - kChipHeight / 2.0 + 0.5, width, kChipHeight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(chip, 8, 8);
    painter->fillPath(shape, AppColors::color(saved ? AppColors::savedChip : AppColors::draftChip));
    painter->setPen(Qt::white);
    painter->setFont(font);
    painter->drawText(chip, Qt::AlignCenter, text);
    painter->restore();
}

QSize SavedKindChipDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QFont font = AppTypography::font(AppTypography::labelMedium);
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // The 16 covers 8 px on either side of the chip: text 48 wide asks for 48 + 20 + 16 = 84.
    return {width + 2 * kChipPadding + 16, qMax(kChipHeight, QStyledItemDelegate::sizeHint(option, index).height())};
}
