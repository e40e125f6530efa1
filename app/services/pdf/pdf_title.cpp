/*
 * Lays the title out once, on construction; painting then only draws the lines already broken.
 */
#include "pdf_title.h"

#include "pdf_layout_context.h"
#include "pdf_style.h"

PdfTitle::PdfTitle(const QString &text, const PdfLayoutContext &context, qreal width)
    : m_text(text)
    , m_block(text, context.font(true), PdfStyle::kTitleSize, width)
{
}

void PdfTitle::paint(PdfCanvas &canvas, QPointF topLeft) const
{
    m_block.paint(canvas, topLeft, PdfStyle::kText);
}
