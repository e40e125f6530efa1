#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// One line of shaped text as it is drawn: the glyphs, placed in points from
// the line's origin on the baseline, and the text they stand for, cluster by
// cluster, which becomes the document's text layer.
struct PdfGlyphLine
{
    struct Glyph
    {
        quint32 index = 0;
        qreal x = 0;
        qreal y = 0;
        // The font's own (0) or its fallback's (1).
        quint8 face = 0;
    };
    // `bytes` of `utf8` drawn by `glyphs` glyphs, in order, all of one face.
    struct Cluster
    {
        int bytes = 0;
        int glyphs = 0;
    };

    std::vector<Glyph> glyphs;
    QByteArray utf8;
    std::vector<Cluster> clusters;
    // The characters the line shows, without the white space at its break.
    QString text;
    // From the origin to the end of the last visible character.
    qreal width = 0;
};
