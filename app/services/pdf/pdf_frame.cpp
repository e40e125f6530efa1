/*
 * Paints the fill, then the border over it, drawn half its width inwards so that its outer edge
 * meets the rectangle's.
 */
#include "pdf_frame.h"

#include "pdf_canvas.h"

void PdfFrame::paint(PdfCanvas &canvas, const QRectF &rect) const
{
    if (fill)
        canvas.fillRoundedRect(rect, cornerRadius, *fill);
    if (borderWidth > 0) {
        const qreal half = borderWidth / 2;
        canvas.strokeRoundedRect(rect.adjusted(half, half, -half, -half), qMax(qreal(0), cornerRadius - half),
                                 borderWidth, borderColor);
    }
}
