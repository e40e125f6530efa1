/*
 * Sets the title once, at construction, in the bold font and the width left inside the padding, so
 * that height() and paint() work from the same text block.
 */
#include "pdf_band.h"

#include "pdf_canvas.h"
#include "pdf_layout_context.h"
#include "pdf_style.h"

PdfBand::PdfBand(const QString &title, const PdfLayoutContext &context, qreal width)
    : m_title(title)
    , m_width(width)
    , m_block(title, context.font(true), PdfStyle::kBandTitleSize,
              width - PdfStyle::kBandPadding.left() - PdfStyle::kBandPadding.right())
{
}

qreal PdfBand::height() const
{
    return PdfStyle::kBandPadding.top() + m_block.height() + PdfStyle::kBandPadding.bottom();
}

void PdfBand::paint(PdfCanvas &canvas, QPointF topLeft) const
{
    // The fill goes first, or it would cover the title.
    canvas.fillRoundedRect(QRectF(topLeft, QSizeF(m_width, height())), PdfStyle::kCornerRadius, PdfStyle::kBandFill);
    m_block.paint(canvas, topLeft + QPointF(PdfStyle::kBandPadding.left(), PdfStyle::kBandPadding.top()),
                  PdfStyle::kText);
}
