#pragma once

#include <QFont>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

// Text wrapped to a width and drawn line by line at a fixed pitch: the line
// height of the font plus `extraLineSpacing` between lines. Lengths are in
// device units.
class PdfTextBlock final
{
public:
    PdfTextBlock() = default;
    PdfTextBlock(QStringView text, const QFont &font, QPaintDevice *device, qreal width,
                 qreal extraLineSpacing = 0);

    int lineCount() const { return int(m_lines.size()); }
    const QStringList &lines() const { return m_lines; }
    qreal lineHeight() const { return m_lineHeight; }
    qreal lineSpacing() const { return m_lineSpacing; }
    qreal height() const { return heightOfLines(lineCount()); }
    qreal heightOfLines(int count) const;

    // Draws `count` lines from `first` (all remaining ones for -1), the top of
    // the first of them at `topLeft`.
    void paint(QPainter &painter, QPointF topLeft, QRgb color, int first = 0, int count = -1) const;

private:
    QFont m_font;
    QStringList m_lines;
    qreal m_ascent = 0;
    qreal m_lineHeight = 0;
    qreal m_lineSpacing = 0;
};
