#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <vector>

struct _cairo_font_face;
struct hb_font_t;

// One TrueType font file, ready to shape text with HarfBuzz and to draw the
// glyphs with cairo, and the font it falls back to for what it has no glyph
// of (the bundled emoji font). It never changes once made, so documents built
// at the same time on different threads can share it.
class PdfFont final
{
public:
    // A glyph of shaped text. Lengths are in ems; `cluster` is the index, in
    // UTF-16 units, of the first character the glyph stands for; `face` is
    // 0 for this font's glyphs, 1 for the fallback's.
    struct Glyph
    {
        quint32 index = 0;
        quint8 face = 0;
        qsizetype cluster = 0;
        qreal advance = 0;
        qreal xOffset = 0;
        qreal yOffset = 0;
    };

    // nullptr when `data` is not a TrueType or OpenType font. `fallback`
    // draws the characters this font has no glyph for, where it has one.
    static std::shared_ptr<const PdfFont> fromData(const QByteArray &data,
                                                   std::shared_ptr<const PdfFont> fallback = nullptr);
    ~PdfFont();
    Q_DISABLE_COPY_MOVE(PdfFont)

    const QByteArray &data() const { return m_data; }
    // Above and below the baseline, in ems, both positive.
    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }

    // Shapes one paragraph set left to right as Japanese text, Latin runs
    // with the font's Latin features. Glyphs come in text order. A character
    // (a whole grapheme: an emoji with its modifiers, a ZWJ sequence, a flag,
    // a keycap) this font has no glyph for, or an emoji asked for in emoji
    // style (U+FE0F), is shaped in the fallback when the fallback has it.
    std::vector<Glyph> shape(QStringView text) const;

    // The font of a glyph's `face`.
    const PdfFont &face(quint8 face) const { return face == 1 && m_fallback ? *m_fallback : *this; }
    const std::shared_ptr<const PdfFont> &fallback() const { return m_fallback; }
    // Whether the font maps `c` to a glyph of its own.
    bool hasGlyph(char32_t c) const { return glyphOf(c) != 0; }
    // The glyph `c` maps to, 0 for none.
    quint32 glyphOf(char32_t c) const;

    _cairo_font_face *cairoFace() const { return m_cairoFace; }

private:
    PdfFont() = default;
    // This font's glyphs of text[start, end), appended; `context` is the
    // whole paragraph.
    void shapeInto(std::vector<Glyph> &glyphs, QStringView context, qsizetype start, qsizetype end, quint8 face) const;
    // Which face each grapheme of `text` is drawn in, as runs.
    std::vector<std::pair<qsizetype, quint8>> faceRuns(QStringView text, const std::vector<Glyph> &ownGlyphs) const;

    std::shared_ptr<const PdfFont> m_fallback;
    QByteArray m_data;
    hb_font_t *m_hbFont = nullptr;
    _cairo_font_face *m_cairoFace = nullptr;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    qreal m_unitsPerEm = 1000;
};
