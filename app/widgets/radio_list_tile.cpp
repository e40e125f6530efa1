/*
 * Paints the radio control centred in the area it is given, with ring and dot sharing one colour
 * chosen from the checked and enabled states.
 */
#include "radio_list_tile.h"

#include "theme/app_colors.h"

#include <QPainter>

namespace {

constexpr qreal kRingSize = 20.0;
constexpr qreal kRing = 2.0;
constexpr qreal kDotSize = 10.0;

} // namespace

RadioListTile::RadioListTile(const QString &title, QWidget *parent)
    : ToggleTile(title, parent)
{
}

void RadioListTile::paintControl(QPainter &painter, const QRectF &area) const
{
    const QColor disabled = AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity);
    QColor color = AppColors::color(isChecked() ? AppColors::primary : AppColors::onSurfaceVariant);
    // Comes last so that a disabled row is greyed even when checked.
    if (!isEnabled())
        color = disabled;
    const QPointF center = area.center();
    // The pen straddles its path: radius (20 - 2) / 2 = 9 plus half the stroke ends at 10, making
    // the ring 20 px across.
    const qreal ring = (kRingSize - kRing) / 2;
    painter.setPen(QPen(color, kRing));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(center, ring, ring);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(center, kDotSize / 2, kDotSize / 2);
    }
}
