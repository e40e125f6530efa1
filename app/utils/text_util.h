#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace TextUtil {

// White space as users mean it: ASCII and Unicode spaces, the full-width
// space U+3000, line breaks and the byte order mark.
bool isSpace(char32_t codePoint);

// Removes leading and trailing white space.
QString trimmed(QStringView text);

// True when the text is empty after trimming.
bool isBlank(QStringView text);

// Number of Unicode code points; a surrogate pair counts once.
qsizetype codePointCount(QStringView text);

// Consecutive pieces of at most `maxCodePoints` code points each; a surrogate
// pair is never split. An empty text gives no pieces.
QStringList splitByCodePoints(QStringView text, qsizetype maxCodePoints);

} // namespace TextUtil
