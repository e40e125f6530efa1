#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <vector>

struct _cairo;
struct _cairo_surface;
class PdfFont;
struct PdfGlyphLine;

// Draws the pages of a PDF document with cairo and makes the file of them.
// Lengths are in points from the top-left corner of the page.
class PdfCanvas final
{
public:
    // One line as drawn, for comparing the document with other programs
    // drawing the same text (the benchmarks).
    struct DrawnLine
    {
        int page = 0;
        const PdfFont *font = nullptr;
        qreal size = 0;
        QPointF baselineStart;
        QString text;
        // From the origin to the end of the last character, as laid out
        // (wider than the text's own where the line is justified).
        qreal width = 0;
    };

    // Throws ExportError when cairo cannot start a document.
    explicit PdfCanvas(QSizeF pageSize);
    ~PdfCanvas();
    Q_DISABLE_COPY_MOVE(PdfCanvas)

    void fillRoundedRect(const QRectF &rect, qreal radius, QRgb color);
    // The pen is centred on the outline of `rect`.
    void strokeRoundedRect(const QRectF &rect, qreal radius, qreal penWidth, QRgb color);
    // A line with square-cut ends at both points.
    void strokeLine(QPointF from, QPointF to, qreal penWidth, QRgb color);
    // The line's glyphs with their text, its origin at `baselineStart`.
    void drawGlyphs(const PdfGlyphLine &line, const PdfFont &font, qreal size, QPointF baselineStart, QRgb color);

    // Every line drawn from now on is also added to `lines`.
    void recordLines(std::vector<DrawnLine> *lines) { m_recorded = lines; }

    // Ends the current page and starts the next one.
    void nextPage();
    // Ends the last page and returns the file; call once. Throws ExportError
    // when cairo failed at any point.
    QByteArray finish();

private:
    void setColor(QRgb color);

    QByteArray m_bytes;
    std::vector<DrawnLine> *m_recorded = nullptr;
    int m_page = 0;
    _cairo_surface *m_surface = nullptr;
    _cairo *m_cairo = nullptr;
};
