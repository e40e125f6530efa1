/*
 * Supplies the check box graphic for a toggle row; text and checked state come from ToggleTile.
 * Drawing picks one of two forms, a filled box with a tick or an empty outline, and swaps in muted
 * colours when the row is disabled.
 */
#include "checkbox_list_tile.h"

#include "theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kBoxSize = 18.0;
constexpr qreal kBoxRadius = 2.0;
constexpr qreal kBorder = 2.0;

} // namespace

CheckboxListTile::CheckboxListTile(const QString &title, QWidget *parent)
    : ToggleTile(title, parent)
{
}

CheckboxListTile::CheckboxListTile(const QString &title, const QString &subtitle, QWidget *parent)
    : ToggleTile(title, parent)
{
    setSubtitle(subtitle);
}

void CheckboxListTile::paintControl(QPainter &painter, const QRectF &area) const
{
    // The box keeps its fixed size and is centred in whatever area it is given.
    const QRectF box(area.center().x() - kBoxSize / 2, area.center().y() - kBoxSize / 2, kBoxSize, kBoxSize);
    const QColor disabled = AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity);
    if (isChecked()) {
        QPainterPath shape;
        shape.addRoundedRect(box, kBoxRadius, kBoxRadius);
        painter.fillPath(shape, isEnabled() ? AppColors::color(AppColors::primary) : disabled);
        // On a disabled box the tick takes the surface colour, so it still stands out from the
        // translucent fill.
        QPen pen(AppColors::color(isEnabled() ? AppColors::onPrimary : AppColors::surface), 2.0);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF origin = box.topLeft();
        // Offsets are in pixels inside the 18 px box; both strokes run at 45 degrees, 3.4 px down
        // and then 6.6 px up.
        const QPointF points[] = {origin + QPointF(4.0, 9.2), origin + QPointF(7.4, 12.6),
                                  origin + QPointF(14.0, 6.0)};
        painter.drawPolyline(points, 3);
        return;
    }
    painter.setPen(QPen(isEnabled() ? AppColors::color(AppColors::onSurfaceVariant) : disabled, kBorder));
    painter.setBrush(Qt::NoBrush);
    // Half the pen width is taken off each side because the stroke straddles its path: the outline
    // runs from 1 to 17, and its 2 px stroke fills 0 to 18, the same extent as the filled box.
    painter.drawRoundedRect(box.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2), kBoxRadius,
                            kBoxRadius);
}
