/*
 * Draws shapes and shaped text through a cairo context whose PDF surface writes its output into
 * m_bytes. The drawing methods check no errors themselves: cairo keeps the first failure in its
 * status and ignores later drawing, and finish() turns it into an ExportError. Pages are drawn
 * strictly in order, with nextPage() between them and finish() once at the end.
 */
#include "pdf_canvas.h"

#include "pdf_font.h"
#include "pdf_glyph_line.h"
#include "services/export_error.h"

#include <QColor>

#include <cairo-pdf.h>
#include <cairo.h>

#include <numbers>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

ExportError buildFailed()
{
    return ExportError(u"PDFを作成できませんでした"_s);
}

// cairo calls this repeatedly as output is produced, with the canvas's m_bytes as the closure.
cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

void roundedRectPath(cairo_t *cr, const QRectF &rect, qreal radius)
{
    // At most half the shorter side: a 100 by 20 box asked for a radius of 15 gets 10, which makes
    // its ends half circles.
    radius = qMin(radius, qMin(rect.width(), rect.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    // Angles grow clockwise because y points down, so the arcs go top right, bottom right, bottom
    // left, top left. cairo joins each arc to the one before with a straight line, which draws the
    // sides.
    cairo_arc(cr, rect.right() - radius, rect.top() + radius, radius, -quarter, 0);
    cairo_arc(cr, rect.right() - radius, rect.bottom() - radius, radius, 0, quarter);
    cairo_arc(cr, rect.left() + radius, rect.bottom() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, rect.left() + radius, rect.top() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

} // namespace

PdfCanvas::PdfCanvas(QSizeF pageSize)
{
    // cairo keeps the address of m_bytes until the surface is finished, so the canvas must not be
    // copied or moved.
    m_surface = cairo_pdf_surface_create_for_stream(appendBytes, &m_bytes, pageSize.width(), pageSize.height());
    m_cairo = cairo_create(m_surface);
    // Covers the surface too: a context created on a failed surface takes over its error.
    if (cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS)
        throw buildFailed();
    // Glyph metrics as designed, never fitted to a device's pixels.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cairo, options);
    cairo_font_options_destroy(options);
}

PdfCanvas::~PdfCanvas()
{
    // A surface that was never finished may still write to m_bytes here, which works because
    // members outlive the destructor's body.
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

void PdfCanvas::setColor(QRgb color)
{
    // Channels go from 0–255 to 0–1, 51 becoming 0.2; the alpha of the colour is ignored.
    cairo_set_source_rgb(m_cairo, qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0);
}

void PdfCanvas::fillRoundedRect(const QRectF &rect, qreal radius, QRgb color)
{
    cairo_new_path(m_cairo);
    roundedRectPath(m_cairo, rect, radius);
    setColor(color);
    cairo_fill(m_cairo);
}

void PdfCanvas::strokeRoundedRect(const QRectF &rect, qreal radius, qreal penWidth, QRgb color)
{
    cairo_new_path(m_cairo);
    roundedRectPath(m_cairo, rect, radius);
    setColor(color);
    cairo_set_line_width(m_cairo, penWidth);
    cairo_set_line_join(m_cairo, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(m_cairo);
}

void PdfCanvas::strokeLine(QPointF from, QPointF to, qreal penWidth, QRgb color)
{
    cairo_new_path(m_cairo);
    cairo_move_to(m_cairo, from.x(), from.y());
    cairo_line_to(m_cairo, to.x(), to.y());
    setColor(color);
    cairo_set_line_width(m_cairo, penWidth);
    cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(m_cairo);
}

void PdfCanvas::drawGlyphs(const PdfGlyphLine &line, const PdfFont &font, qreal size, QPointF baselineStart,
                           QRgb color)
{
    // A line with text but no glyphs goes on, so that its text still reaches the document.
    if (line.glyphs.empty() && line.utf8.isEmpty())
        return;
    // Keeps the font's address only, so the font must outlive the use of the recorded lines.
    if (m_recorded)
        m_recorded->push_back({m_page, &font, size, baselineStart, line.text, line.width});
    cairo_set_font_size(m_cairo, size);
    setColor(color);
    // Runs of clusters in one face, each shown in its font. Readers take the
    // text of each cluster from here, not from the font's character map, so
    // every character copies out as it was typed.
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::size_t glyph = 0;
    int byte = 0;
    int runByte = 0;
    quint8 runFace = line.glyphs.empty() ? 0 : line.glyphs.front().face;
    // Shows the clusters gathered since runByte in runFace, then starts an empty run at the
    // current byte. Byte and glyph counts of the clusters must add up to what is passed, or cairo
    // reports an error.
    const auto show = [&] {
        if (glyphs.empty() && byte == runByte)
            return;
        cairo_set_font_face(m_cairo, font.face(runFace).cairoFace());
        cairo_show_text_glyphs(m_cairo, line.utf8.constData() + runByte, byte - runByte, glyphs.data(),
                               int(glyphs.size()), clusters.data(), int(clusters.size()),
                               cairo_text_cluster_flags_t(0));
        glyphs.clear();
        clusters.clear();
        runByte = byte;
    };
    for (const PdfGlyphLine::Cluster &cluster : line.clusters) {
        // A cluster without glyphs has no face to compare and stays in the current run. For "家😀"
        // with the emoji in face 1, the second cluster first shows bytes 0 to 3 in face 0; the
        // final show() then covers bytes 3 to 7.
        if (cluster.glyphs > 0 && line.glyphs[glyph].face != runFace) {
            // Comes before runFace changes, because show() reads it for the run being closed.
            show();
            runFace = line.glyphs[glyph].face;
        }
        for (int i = 0; i < cluster.glyphs; ++i, ++glyph) {
            const PdfGlyphLine::Glyph &placed = line.glyphs[glyph];
            glyphs.push_back({placed.index, baselineStart.x() + placed.x, baselineStart.y() + placed.y});
        }
        clusters.push_back({cluster.bytes, cluster.glyphs});
        byte += cluster.bytes;
    }
    // The last run has no change of face after it to trigger its output.
    show();
}

void PdfCanvas::nextPage()
{
    ++m_page;
    cairo_show_page(m_cairo);
}

QByteArray PdfCanvas::finish()
{
    const bool drawn = cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS;
    cairo_surface_finish(m_surface);
    // The surface is checked after finishing because the last writes happen there, and the header
    // test rejects output that is empty or not a PDF.
    if (!drawn || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS || !m_bytes.startsWith("%PDF"))
        throw buildFailed();
    return std::exchange(m_bytes, {});
}
