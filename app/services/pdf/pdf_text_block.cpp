/*
 * Turns text into positioned glyph lines with a matching text layer, then draws them. The
 * constructor cuts the text at hard breaks and passes each stretch to addParagraph, which shapes
 * it, measures its units, has the line breaker choose the lines and appends them to m_lines. Glyph
 * clusters, unit bounds and slices of text are all UTF-16 offsets into the same paragraph, and
 * every step relies on that. Painting replays the stored lines through a pointer to the font, so
 * the font must outlive the block.
 */
#include "pdf_text_block.h"

#include "pdf_canvas.h"
#include "pdf_font.h"
#include "pdf_line_breaker.h"

namespace {

bool isHardBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case 0x0B: case 0x0C: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isControl(char32_t c)
{
    return c != U'\t' && QChar::category(c) == QChar::Other_Control;
}

// Calls `visit` with every code point of `text`; a lone surrogate is U+FFFD,
// and so is a noncharacter (U+FDD0..U+FDEF, U+xxFFFE/F), which a PDF's text
// may not hold: cairo refuses the whole document otherwise.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        // Tested after surrogates are joined, since a noncharacter such as U+1FFFE shows only in
        // the complete pair.
        if (QChar::isNonCharacter(c))
            c = 0xFFFD;
        visit(c);
    }
}

// Appends `text` as UTF-8 and returns the number of bytes.
int appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype before = out.size();
    forEachCodePoint(text, [&out](char32_t c) {
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Three bytes: U+3042 gives E3 81 82.
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    });
    return int(out.size() - before);
}

enum class Characters { Shown, WhiteSpace, Control };

Characters kindOf(QStringView text)
{
    // Both flags start true, so empty text counts as Control. A tab is WhiteSpace, because
    // isControl leaves it out.
    bool space = true;
    bool control = true;
    forEachCodePoint(text, [&](char32_t c) {
        space = space && QChar::isSpace(c);
        control = control && isControl(c);
    });
    return control ? Characters::Control : space ? Characters::WhiteSpace : Characters::Shown;
}

// Builds the text layer of a line cluster by cluster. White space becomes
// part of the cluster before it (or, at the start of a line, after it): a
// reader then copies it out exactly as typed, where on its own it would be
// guessed from the gaps between glyphs. A cluster is drawn in one font, so
// white space beside a cluster of the fallback's (an emoji) joins the text
// after it instead, or stands as a cluster of its own.
class TextLayer final
{
public:
    explicit TextLayer(PdfGlyphLine &line)
        : m_line(line)
    {
    }
    Q_DISABLE_COPY_MOVE(TextLayer)

    // `glyphs` glyphs of `face` were just appended to the line for `text`.
    void add(QStringView text, int glyphs, quint8 face, Characters kind)
    {
        // The bytes go out at once in every case, so each branch below must count them in a
        // cluster or as pending. That keeps the clusters' byte and glyph counts in step with the
        // line's text and glyphs.
        const int bytes = appendUtf8(m_line.utf8, text);
        if (kind == Characters::Shown) {
            if (m_pendingGlyphs > 0 && m_pendingFace != face)
                flushPending();
            // Takes in the white space held back before it: a space (1 byte, 1 glyph) and then あ
            // (3 bytes, 1 glyph) become one cluster of 4 bytes and 2 glyphs.
            m_line.clusters.push_back({bytes + m_pendingBytes, glyphs + m_pendingGlyphs});
            m_face = face;
            m_pendingBytes = 0;
            // Joins the cluster before only while nothing is pending, or these bytes would be
            // counted ahead of earlier ones. Text without glyphs fits a cluster of any face.
            m_pendingGlyphs = 0;
        } else if (!m_line.clusters.empty() && m_pendingBytes == 0 && (glyphs == 0 || face == m_face)) {
            m_line.clusters.back().bytes += bytes;
            m_line.clusters.back().glyphs += glyphs;
        } else {
            if (m_pendingGlyphs > 0 && glyphs > 0 && m_pendingFace != face)
                flushPending();
            m_pendingBytes += bytes;
            m_pendingGlyphs += glyphs;
            // Callers without glyphs pass face 0 as a filler, which must not replace the face of
            // pending glyphs.
            if (glyphs > 0)
                m_pendingFace = face;
        }
    }

    void finish() { flushPending(); }

private:
    void flushPending()
    {
        if (m_pendingBytes > 0 || m_pendingGlyphs > 0)
            m_line.clusters.push_back({m_pendingBytes, m_pendingGlyphs});
        m_face = m_pendingFace;
        m_pendingBytes = 0;
        m_pendingGlyphs = 0;
    }

    PdfGlyphLine &m_line;
    int m_pendingBytes = 0;
    int m_pendingGlyphs = 0;
    quint8 m_pendingFace = 0;
    // Face of the last cluster pushed; read only once the line has a cluster.
    quint8 m_face = 0;
};

} // namespace

PdfTextBlock::PdfTextBlock(QStringView text, const PdfFont &font, qreal size, qreal width, qreal extraLineSpacing)
    : m_font(&font)
    , m_size(size)
    , m_ascent(font.ascent() * size)
    , m_lineHeight((font.ascent() + font.descent()) * size)
    , m_lineSpacing(extraLineSpacing)
{
    qsizetype start = 0;
    // Runs one step past the end to add the last paragraph, so "a\n" gives "a" and an empty line,
    // and empty text gives one empty line. In "a\r\nb" the pair is skipped as one break, leaving
    // "a" and "b".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isHardBreak(text[i]))
            continue;
        addParagraph(text.sliced(start, i - start), width);
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
}

void PdfTextBlock::addParagraph(QStringView paragraph, qreal width)
{
    if (paragraph.isEmpty()) {
        m_lines.emplace_back();
        return;
    }
    // Must outlive `shaped`, which may view it. Tabs are replaced one for one, so glyph offsets
    // also hold in `paragraph`, from which the tab itself is copied out.
    QString withoutTabs;
    QStringView shaped = paragraph;
    if (paragraph.contains(u'\t')) {
        withoutTabs = paragraph.toString();
        withoutTabs.replace(u'\t', u' ');
        shaped = withoutTabs;
    }
    const std::vector<PdfFont::Glyph> glyphs = m_font->shape(shaped);

    // The units of breaking are grapheme clusters that also begin a cluster
    // of glyphs: a ligature may join two.
    std::vector<bool> clusterStart(std::size_t(paragraph.size()) + 1, false);
    for (const PdfFont::Glyph &glyph : glyphs)
        clusterStart[std::size_t(glyph.cluster)] = true;
    // Keeps the closing bound, the paragraph's length, where no glyph starts.
    clusterStart.back() = true;
    PdfLineBreaker::Measured measured{paragraph, {}, {}};
    for (const qsizetype bound : PdfLineBreaker::graphemeBounds(paragraph)) {
        // For an "fi" ligature the graphemes start at 0 and 1 but the only glyph cluster at 0, so
        // the bounds are 0 and 2: one unit that no line break can split.
        if (bound == 0 || clusterStart[std::size_t(bound)])
            measured.bounds.push_back(bound);
    }
    const std::vector<qsizetype> &bounds = measured.bounds;
    const std::size_t units = bounds.size() - 1;

    // Unit u owns glyphs firstGlyph[u] up to firstGlyph[u + 1]. The single forward pass needs
    // glyphs in ascending cluster order.
    std::vector<std::size_t> firstGlyph(units + 1, glyphs.size());
    measured.x.assign(units + 1, 0);
    std::size_t next = 0;
    for (std::size_t u = 0; u < units; ++u) {
        firstGlyph[u] = next;
        // Control characters get no width here, to agree with the loop below that leaves out their
        // glyphs.
        const bool control = isControl(paragraph[bounds[u]].unicode());
        qreal advance = 0;
        for (; next < glyphs.size() && glyphs[next].cluster < bounds[u + 1]; ++next) {
            if (!control)
                advance += glyphs[next].advance;
        }
        measured.x[u + 1] = measured.x[u] + advance * m_size;
    }

    const PdfLineBreaker::Result broken = PdfLineBreaker::breakLines(measured, width, m_size);
    for (const PdfLineBreaker::Line &line : broken.lines) {
        // `out` refers into m_lines, so nothing may be appended there until this line is finished.
        PdfGlyphLine &out = m_lines.emplace_back();
        const qsizetype textStart = bounds[std::size_t(line.start)];
        out.text = paragraph.sliced(textStart, bounds[std::size_t(line.visibleEnd)] - textStart).toString();
        TextLayer layer(out);
        qreal stretched = 0;
        for (auto u = std::size_t(line.start); u < std::size_t(line.visibleEnd); ++u) {
            // The first unit gets no stretch, so the line starts at 0. With three units 10 wide
            // and a stretch of 0.5 before the second and third, the pens are 0, 10.5 and 21, and
            // the width is 31.
            if (u > std::size_t(line.start) && broken.stretchBefore[u])
                stretched += line.stretch;
            qreal pen = measured.x[u] - measured.x[std::size_t(line.start)] + stretched;
            if (firstGlyph[u] == firstGlyph[u + 1]) {
                layer.add(paragraph.sliced(bounds[u], bounds[u + 1] - bounds[u]), 0, 0, Characters::WhiteSpace);
                continue;
            }
            // A unit may hold several glyph clusters; each is added with its own text, which runs
            // to the next cluster's start or the unit's end.
            for (std::size_t g = firstGlyph[u]; g < firstGlyph[u + 1];) {
                std::size_t end = g;
                while (end < firstGlyph[u + 1] && glyphs[end].cluster == glyphs[g].cluster)
                    ++end;
                const qsizetype textEnd = end < firstGlyph[u + 1] ? glyphs[end].cluster : bounds[u + 1];
                const QStringView text = paragraph.sliced(glyphs[g].cluster, textEnd - glyphs[g].cluster);
                const Characters kind = kindOf(text);
                if (kind != Characters::Control) {
                    for (std::size_t i = g; i < end; ++i) {
                        const PdfFont::Glyph &glyph = glyphs[i];
                        out.glyphs.push_back(
                            {glyph.index, pen + glyph.xOffset * m_size, -glyph.yOffset * m_size, glyph.face});
                        pen += glyph.advance * m_size;
                    }
                    layer.add(text, int(end - g), glyphs[g].face, kind);
                }
                g = end;
            }
        }
        // The hanging white space adds text but no glyphs or width, so copying keeps the space
        // between words at a line break.
        const qsizetype hangingStart = bounds[std::size_t(line.visibleEnd)];
        layer.add(paragraph.sliced(hangingStart, bounds[std::size_t(line.end)] - hangingStart), 0, 0,
                  Characters::WhiteSpace);
        // Without this, white space still pending would have bytes in the line but no cluster.
        layer.finish();
        out.width = measured.x[std::size_t(line.visibleEnd)] - measured.x[std::size_t(line.start)] + stretched;
    }
}

qreal PdfTextBlock::heightOfLines(int count) const
{
    // Spacing stands only between lines: 3 lines of 12 with spacing 2 take 40. Without the test, a
    // count of 0 would give a negative height.
    return count <= 0 ? 0 : count * m_lineHeight + (count - 1) * m_lineSpacing;
}

void PdfTextBlock::paint(PdfCanvas &canvas, QPointF topLeft, QRgb color, int first, int count) const
{
    const int end = count < 0 ? lineCount() : qMin(lineCount(), first + count);
    qreal top = topLeft.y();
    for (int i = first; i < end; ++i) {
        // Glyphs are placed on the baseline, one ascent below the line's top.
        canvas.drawGlyphs(m_lines[std::size_t(i)], *m_font, m_size, QPointF(topLeft.x(), top + m_ascent), color);
        top += m_lineHeight + m_lineSpacing;
    }
}
