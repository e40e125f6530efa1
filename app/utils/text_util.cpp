/*
 * Trims, measures and splits UTF-16 text without allocating until a result is built. Trimming and
 * the blank test share isSpace, while counting and splitting step over surrogate pairs in the same
 * way, so their totals agree.
 */
#include "text_util.h"

#include <QChar>

namespace TextUtil {

bool isSpace(char32_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

QString trimmed(QStringView text)
{
    // None of the space characters lies outside the BMP, so code units will do.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isSpace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        if (!isSpace(c.unicode()))
            return false;
    }
    return true;
}

qsizetype codePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a complete pair is stepped over; a lone surrogate, even at the very end, counts as
        // one code point.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QStringList splitByCodePoints(QStringView text, qsizetype maxCodePoints)
{
    QStringList pieces;
    // A limit of zero or less gives no pieces, even for a text that isn't empty.
    if (maxCodePoints <= 0)
        return pieces;
    qsizetype start = 0;
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // i already stands on the last unit of the code point, so the cut falls after it. With a
        // limit of 2, "abcde" gives "ab", "cd" and, after the loop, "e".
        if (++count == maxCodePoints) {
            pieces.append(text.sliced(start, i + 1 - start).toString());
            start = i + 1;
            count = 0;
        }
    }
    if (start < text.size())
        pieces.append(text.sliced(start).toString());
    return pieces;
}

} // namespace TextUtil
