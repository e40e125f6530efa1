#include "pdf_title.h"

#include "pdf_layout_context.h"
#include "pdf_style.h"

PdfTitle::PdfTitle(const QString &text, const PdfLayoutContext &context, qreal width)
    : m_text(text)
    , m_block(text, context.font(PdfStyle::kTitleSize, true), context.device, width)
{
}

void PdfTitle::paint(QPainter &painter, QPointF topLeft) const
{
    m_block.paint(painter, topLeft, PdfStyle::kText);
}
