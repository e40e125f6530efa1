#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>

class QPaintDevice;

// Wraps text to a width the way Japanese text is set: a line may end between
// any two characters, except that no line starts with closing brackets,
// punctuation, small kana or prolonged sound marks, and no line ends with an
// opening bracket. Latin words are kept whole unless one alone is wider than
// the line. No line is ever wider than the width.
namespace PdfLineBreaker {

// Splits at hard line breaks (kept as empty lines where they stand), then
// wraps every paragraph within `width` device units of `device`.
QStringList wrap(QStringView text, const QFont &font, QPaintDevice *device, qreal width);

// Characters that must not begin or end a line.
bool mayStartLine(char32_t c);
bool mayEndLine(char32_t c);

} // namespace PdfLineBreaker
