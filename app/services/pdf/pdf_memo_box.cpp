#include "pdf_memo_box.h"

#include "pdf_frame.h"
#include "pdf_style.h"

#include <QColor>
#include <QPainter>
#include <QPen>

using PdfStyle::pt;

PdfMemoBox::PdfMemoBox(qreal width)
    : m_width(width)
{
}

qreal PdfMemoBox::height() const
{
    return pt(PdfStyle::kMemoHeight);
}

void PdfMemoBox::paint(QPainter &painter, QPointF topLeft) const
{
    const PdfFrame frame{std::nullopt, PdfStyle::kMemoBorderWidth, PdfStyle::kMemoBorder, PdfStyle::kCornerRadius};
    frame.paint(painter, QRectF(topLeft, QSizeF(m_width, height())));

    // The strips stand inside the border; each but the last is ruled at its
    // bottom.
    const qreal border = pt(PdfStyle::kMemoBorderWidth);
    const qreal rule = pt(PdfStyle::kMemoRuleWidth);
    QPen pen(QColor(PdfStyle::kHairline), rule);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const qreal left = topLeft.x() + border;
    const qreal right = topLeft.x() + m_width - border;
    for (int strip = 1; strip < PdfStyle::kMemoStrips; ++strip) {
        const qreal y = topLeft.y() + border + strip * pt(PdfStyle::kMemoStripHeight) - rule / 2;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
}
