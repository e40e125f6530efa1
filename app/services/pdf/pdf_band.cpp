#include "pdf_band.h"

#include "pdf_layout_context.h"
#include "pdf_style.h"

#include <QColor>
#include <QPainter>

using PdfStyle::pt;

PdfBand::PdfBand(const QString &title, const PdfLayoutContext &context, qreal width)
    : m_title(title)
    , m_width(width)
    , m_block(title, context.font(PdfStyle::kBandTitleSize, true), context.device,
              width - pt(PdfStyle::kBandPadding.left() + PdfStyle::kBandPadding.right()))
{
}

qreal PdfBand::height() const
{
    return pt(PdfStyle::kBandPadding.top()) + m_block.height() + pt(PdfStyle::kBandPadding.bottom());
}

void PdfBand::paint(QPainter &painter, QPointF topLeft) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(PdfStyle::kBandFill));
    const qreal radius = pt(PdfStyle::kCornerRadius);
    painter.drawRoundedRect(QRectF(topLeft, QSizeF(m_width, height())), radius, radius);
    m_block.paint(painter,
                  topLeft + QPointF(pt(PdfStyle::kBandPadding.left()), pt(PdfStyle::kBandPadding.top())),
                  PdfStyle::kText);
}
