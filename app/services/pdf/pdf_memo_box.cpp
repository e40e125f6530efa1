/*
 * Draws a frame of fixed height, then eight horizontal rules that divide its inside into nine
 * strips.
 */
#include "pdf_memo_box.h"

#include "pdf_canvas.h"
#include "pdf_frame.h"
#include "pdf_style.h"

PdfMemoBox::PdfMemoBox(qreal width)
    : m_width(width)
{
}

qreal PdfMemoBox::height() const
{
    return PdfStyle::kMemoHeight;
}

void PdfMemoBox::paint(PdfCanvas &canvas, QPointF topLeft) const
{
    const PdfFrame frame{std::nullopt, PdfStyle::kMemoBorderWidth, PdfStyle::kMemoBorder, PdfStyle::kCornerRadius};
    frame.paint(canvas, QRectF(topLeft, QSizeF(m_width, height())));

    // The strips stand inside the border; each but the last is ruled at its
    // bottom.
    const qreal border = PdfStyle::kMemoBorderWidth;
    const qreal rule = PdfStyle::kMemoRuleWidth;
    const qreal left = topLeft.x() + border;
    const qreal right = topLeft.x() + m_width - border;
    for (int strip = 1; strip < PdfStyle::kMemoStrips; ++strip) {
        // Taking off half the rule puts the lower edge of a stroke centred on y at the strip's
        // end: the first centre lies 0.9 + 24.2 - 0.35 = 24.75 points below the top.
        const qreal y = topLeft.y() + border + strip * PdfStyle::kMemoStripHeight - rule / 2;
        canvas.strokeLine(QPointF(left, y), QPointF(right, y), rule, PdfStyle::kHairline);
    }
}
