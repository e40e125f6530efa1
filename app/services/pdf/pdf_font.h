#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <vector>

struct _cairo_font_face;
struct hb_font_t;

// One TrueType font file, ready to shape text with HarfBuzz and to draw the
// glyphs with cairo. It never changes once made, so documents built at the
// same time on different threads can share it.
class PdfFont final
{
public:
    // A glyph of shaped text. Lengths are in ems; `cluster` is the index, in
    // UTF-16 units, of the first character the glyph stands for.
    struct Glyph
    {
        quint32 index = 0;
        qsizetype cluster = 0;
        qreal advance = 0;
        qreal xOffset = 0;
        qreal yOffset = 0;
    };

    // nullptr when `data` is not a TrueType or OpenType font.
    static std::shared_ptr<const PdfFont> fromData(const QByteArray &data);
    ~PdfFont();
    Q_DISABLE_COPY_MOVE(PdfFont)

    const QByteArray &data() const { return m_data; }
    // Above and below the baseline, in ems, both positive.
    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }

    // Shapes one paragraph set left to right as Japanese text, Latin runs
    // with the font's Latin features. Glyphs come in text order.
    std::vector<Glyph> shape(QStringView text) const;

    _cairo_font_face *cairoFace() const { return m_cairoFace; }

private:
    PdfFont() = default;

    QByteArray m_data;
    hb_font_t *m_hbFont = nullptr;
    _cairo_font_face *m_cairoFace = nullptr;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    qreal m_unitsPerEm = 1000;
};
