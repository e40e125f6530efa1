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
// The family is renamed so that a copy of the same family installed on the
// system can never be picked in its place, and the PostScript name gets a
// subset tag ("ABCDEF+"), which is how PDF readers recognise subset fonts.
namespace FontFilePatcher {

struct Result
{
    QByteArray data;
    // How many code points were given a glyph of their own.
    int splitCodePoints = 0;
};

// std::nullopt when `font` is not a TrueType font whose tables can be read.
std::optional<Result> patchForPdf(const QByteArray &font, const QString &familyName);

} // namespace FontFilePatcher
