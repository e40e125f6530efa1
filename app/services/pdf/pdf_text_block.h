#pragma once

#include "pdf_glyph_line.h"

#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <vector>

class PdfCanvas;
class PdfFont;

// Text shaped in one font and size, broken into lines within a width (see
// PdfLineBreaker) and drawn line by line at a fixed pitch: the line height of
// the font plus `extraLineSpacing` between lines. Hard line breaks end
// paragraphs; an empty paragraph is an empty line. Lengths are in points.
//
// Control characters other than tabs are neither drawn nor copied out; a tab
// is drawn as a space and copied out as a tab.
class PdfTextBlock final
{
public:
    PdfTextBlock() = default;
    PdfTextBlock(QStringView text, const PdfFont &font, qreal size, qreal width, qreal extraLineSpacing = 0);

    int lineCount() const { return int(m_lines.size()); }
    const PdfGlyphLine &line(int i) const { return m_lines[std::size_t(i)]; }
    qreal lineHeight() const { return m_lineHeight; }
    qreal lineSpacing() const { return m_lineSpacing; }
    qreal height() const { return heightOfLines(lineCount()); }
    qreal heightOfLines(int count) const;

    // Draws `count` lines from `first` (all remaining ones for -1), the top of
    // the first of them at `topLeft`.
    void paint(PdfCanvas &canvas, QPointF topLeft, QRgb color, int first = 0, int count = -1) const;

private:
    void addParagraph(QStringView paragraph, qreal width);

    const PdfFont *m_font = nullptr;
    qreal m_size = 0;
    std::vector<PdfGlyphLine> m_lines;
    qreal m_ascent = 0;
    qreal m_lineHeight = 0;
    qreal m_lineSpacing = 0;
};
