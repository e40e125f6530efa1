#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Rewrites a TrueType font file so that Qt's PDF writer embeds it faithfully.
//
// Qt writes the ToUnicode map of an embedded font by taking, for every glyph,
// the lowest code point that the font maps to it. Noto Sans JP maps hundreds of
// code points onto glyphs shared with others (the Kangxi radicals onto common
// ideographs, U+2027 onto "・", U+301C and U+FF5E onto one wave dash, ...), so
// text copied out of the document would come back with the wrong characters.
// The patched font gives every such code point a copy of the glyph of its own,
// which makes the glyph-to-text map exact while every character looks as before.
//
// The font is renamed: its family and PostScript names get a subset tag, six
// capital letters and "+" taken from the file's checksum ("ABCDEF+Noto Sans
// JP"). PDF readers recognise subset fonts by the tag, and an installed copy of
// the same family can never be picked in place of the patched one.
namespace FontFilePatcher {

struct Result
{
    QByteArray data;
    // The family to ask for the patched font by.
    QString family;
    // How many code points were given a glyph of their own.
    int splitCodePoints = 0;
};

// std::nullopt when `font` is not a TrueType font whose tables can be read.
std::optional<Result> patchForPdf(const QByteArray &font);

} // namespace FontFilePatcher
