#pragma once

#include <QRectF>
#include <QRgb>

#include <optional>

class PdfCanvas;

// The fill and border of a box; the border lies inside the box's rectangle.
// Widths and radius in points.
struct PdfFrame
{
    std::optional<QRgb> fill;
    qreal borderWidth = 0;
    QRgb borderColor = 0;
    qreal cornerRadius = 0;

    void paint(PdfCanvas &canvas, const QRectF &rect) const;
};
