#include "pdf_text_block.h"

#include "pdf_line_breaker.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

PdfTextBlock::PdfTextBlock(QStringView text, const QFont &font, QPaintDevice *device, qreal width,
                           qreal extraLineSpacing)
    : m_font(font)
    , m_lines(PdfLineBreaker::wrap(text, font, device, width))
    , m_lineSpacing(extraLineSpacing)
{
    const QFontMetricsF metrics(font, device);
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.ascent() + metrics.descent();
}

qreal PdfTextBlock::heightOfLines(int count) const
{
    return count <= 0 ? 0 : count * m_lineHeight + (count - 1) * m_lineSpacing;
}

void PdfTextBlock::paint(QPainter &painter, QPointF topLeft, QRgb color, int first, int count) const
{
    const int end = count < 0 ? lineCount() : qMin(lineCount(), first + count);
    painter.setFont(m_font);
    painter.setPen(QColor(color));
    qreal top = topLeft.y();
    for (int i = first; i < end; ++i) {
        if (!m_lines.at(i).isEmpty())
            painter.drawText(QPointF(topLeft.x(), top + m_ascent), m_lines.at(i));
        top += m_lineHeight + m_lineSpacing;
    }
}
