/*
 * Turns stored answers into display text without touching the record. The land area takes the
 * longest path: the text is trimmed, checked character by character, parsed, converted with the
 * fixed tsubo factor and printed with one decimal; a failure on the way returns the trimmed text.
 * The other functions work on lines: they join non-blank answers, drop a repeated writer's name
 * and pair image names with comments. Numbers are read and written with from_chars and to_chars,
 * so the process locale has no effect.
 */
#include "hearing_value_formatters.h"

#include "text_util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

using namespace Qt::StringLiterals;

namespace HearingValueFormatters {

namespace {

// Square metres per tsubo, as the customers' documents use it.
constexpr double kSquareMetresPerTsubo = 3.305785;

// Narrower than QChar::isDigit, which also takes full-width digits; the later conversion to
// Latin-1 would lose those.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A plain decimal number: optional sign, digits with an optional fraction
// (at least one digit in all), optional exponent. Deliberately narrower than
// strtod: no "inf", "nan", hexadecimal or locale separators.
bool isDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Counts the digits on both sides of the point together, so 5. and .5 pass and a lone point
    // fails.
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isAsciiDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, such as the unit in 100㎡, makes the text no number.
    return i == n;
}

std::optional<double> parseDecimal(QStringView text)
{
    QString cleaned = text.toString();
    // Commas go wherever they stand, so 1,000 reads as 1000.
    cleaned.remove(u',');
    cleaned = TextUtil::trimmed(cleaned);
    if (!isDecimalNumber(cleaned))
        return std::nullopt;
    // from_chars takes no leading plus; the text is ASCII by now.
    const QStringView number = cleaned.startsWith(u'+') ? QStringView(cleaned).sliced(1)
                                                       : QStringView(cleaned);
    const std::string ascii = number.toLatin1().toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Out of range would give an infinite area or a silent zero.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Fixed-point with C "%.1f" rounding, independent of the process locale.
QString oneDecimal(double value)
{
    // The largest double has 309 digits before the point, so with sign, point and one decimal it
    // still fits and the result needs no error check.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString noDecimals(double value)
{
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 0);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace

QString formatLandAreaWithBothUnits(QStringView area, QStringView unit)
{
    const QString text = TextUtil::trimmed(area);
    const std::optional<double> parsed = parseDecimal(text);
    if (!parsed || *parsed <= 0)
        return text;
    const double value = *parsed;
    // The unit must match exactly; it isn't trimmed, and an empty one leaves the area unconverted.
    const bool squareMetres = unit == u"㎡";
    if (!squareMetres && unit != u"坪")
        return text;

    const double converted = squareMetres ? value / kSquareMetresPerTsubo : value * kSquareMetresPerTsubo;
    // A finite number of tsubo near the top of the range, such as 1e308, overflows when
    // multiplied.
    if (!std::isfinite(converted))
        return text;
    // A whole number is printed afresh, so 1,000 becomes 1000 and 100.0 becomes 100; one with a
    // fraction keeps its typed form, as 100.50 does.
    const QString number = std::trunc(value) == value ? noDecimals(value) : text;
    if (squareMetres)
        return number % u"㎡（約" % oneDecimal(converted) % u"坪）";
    return number % u"坪（約" % oneDecimal(converted) % u"㎡）";
}

QString formatMoveInAnswer(QStringView desiredMoveIn, QStringView moveInTimingDetail,
                           QStringView wishScheduleConditions, QStringView wishSchedule)
{
    QStringList parts;
    for (const QStringView part : {desiredMoveIn, moveInTimingDetail, wishScheduleConditions, wishSchedule}) {
        QString trimmedPart = TextUtil::trimmed(part);
        if (!trimmedPart.isEmpty())
            parts.append(std::move(trimmedPart));
    }
    return parts.join(u'\n');
}

QString formatWishOther(QStringView wishOther)
{
    // "記入者N:" for N of 1 to 4, with the line's own leading space trimmed.
    const auto writerOf = [](QStringView line) -> int {
        if (line.size() < 5 || !line.startsWith(u"記入者") || line.at(4) != u':')
            return 0;
        const char16_t digit = line.at(3).unicode();
        return digit >= u'1' && digit <= u'4' ? int(digit - u'0') : 0;
    };
    QStringList lines;
    int previous = 0;
    for (QStringView line : wishOther.split(u'\n')) {
        const QString trimmed = TextUtil::trimmed(line);
        const int writer = writerOf(trimmed);
        // The name is dropped only when the line directly before had the same writer: the lines
        // "記入者1: a", "記入者1: b", "記入者2: c" become "記入者1: a", "b", "記入者2: c". The 5 is the length of
        // the label with its colon.
        if (writer != 0 && writer == previous)
            lines.append(TextUtil::trimmed(QStringView(trimmed).mid(5)));
        else
            lines.append(line.toString());
        // A line without a label sets this to 0, so the next label is shown again even for the
        // same writer.
        previous = writer;
    }
    return lines.join(u'\n');
}

QString formatExteriorAttachmentSummary(const QStringList &paths, const QStringList &comments)
{
    QStringList lines;
    lines.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // Paths come from Windows dialogs but stored records may use either separator.
        const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
        // With no separator the index is -1, so the slice starts at 0 and keeps the whole path.
        const QStringView fileName = QStringView(path).sliced(separator + 1);
        // The comment list may be shorter than the paths; comments beyond the last path are not
        // shown.
        const QString comment = i < comments.size() ? TextUtil::trimmed(comments.at(i)) : QString();
        if (comment.isEmpty())
            lines.append(QString(u"・" % fileName));
        else
            lines.append(QString(u"・" % fileName % u"：" % comment));
    }
    return lines.join(u'\n');
}

} // namespace HearingValueFormatters
