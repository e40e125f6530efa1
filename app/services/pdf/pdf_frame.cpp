#include "pdf_frame.h"

#include "pdf_style.h"

#include <QColor>
#include <QPainter>
#include <QPen>

using PdfStyle::pt;

void PdfFrame::paint(QPainter &painter, const QRectF &rect) const
{
    const qreal radius = pt(cornerRadius);
    if (fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(*fill));
        if (radius > 0)
            painter.drawRoundedRect(rect, radius, radius);
        else
            painter.drawRect(rect);
    }
    if (borderWidth > 0) {
        const qreal width = pt(borderWidth);
        QPen pen(QColor(borderColor), width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        if (radius > 0)
            painter.drawRoundedRect(inner, radius - width / 2, radius - width / 2);
        else
            painter.drawRect(inner);
    }
}
