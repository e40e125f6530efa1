/*
 * Builds local wall-clock times from clock instants or ISO text, writes them back as ISO text and
 * orders them. Instants are first split into whole seconds, rounded down, and a remainder that is
 * never negative; localAt then turns the seconds into local date and time and carries the
 * microseconds alongside. parseIso takes that same route only when the text has a zone designator,
 * otherwise the fields it read are kept as they are. toIsoString writes a form that the parser's
 * pattern accepts again.
 */
#include "local_date_time.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 ms divided by
// 1000, q starts as 0, the remainder is -1 and the signs differ, so the result is -1; the caller
// is left with -1 - (-1000) = 999 ms. Moments before 1970 thus keep a non-negative fraction.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The local time of a moment given in seconds since the epoch. Through
// QDateTime alone: std::chrono's system clock counts nanoseconds and
// overflows some 292 years from 1970.
LocalDateTime localAt(qint64 epochSeconds, int microsecond)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(epochSeconds, Qt::LocalTime);
    const QTime time = local.time();
    return LocalDateTime(local.date(), time.hour(), time.minute(), time.second(), microsecond);
}

} // namespace

// The fields are stored unchecked, and isValid() looks at the date alone, so callers must pass a
// time of day that is in range.
LocalDateTime::LocalDateTime(QDate date, int hour, int minute, int second, int microsecond)
    : m_date(date)
    , m_hour(hour)
    , m_minute(minute)
    , m_second(second)
    , m_microsecond(microsecond)
{
}

LocalDateTime LocalDateTime::fromTimePoint(std::chrono::system_clock::time_point instant)
{
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(instant.time_since_epoch()).count();
    const qint64 seconds = floorDiv(micros, kMicrosPerSecond);
    return localAt(seconds, int(micros - seconds * kMicrosPerSecond));
}

LocalDateTime LocalDateTime::fromMSecsSinceEpoch(qint64 msecs)
{
    const qint64 seconds = floorDiv(msecs, 1000);
    return localAt(seconds, int(msecs - seconds * 1000) * 1000);
}

std::optional<LocalDateTime> LocalDateTime::parseIso(QStringView text)
{
    // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 the whole designator and 9 to
    // 11 its sign, hours and minutes. The year first takes up to six digits and gives some back
    // when month and day need them: "20240131" ends as 2024, 01, 31. \z also refuses a trailing
    // line break, which $ would let through.
    static const QRegularExpression pattern(
        uR"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?\z)"_s);
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;

    // Parts left out of the text capture nothing and count as 0, so a bare date means midnight.
    const auto number = [&match](int group, int fallback = 0) {
        const QStringView captured = match.capturedView(group);
        return captured.isEmpty() ? fallback : captured.toInt();
    };
    const QDate date(number(1), number(2), number(3));
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    int microsecond = 0;
    // The digits are a decimal fraction, so they are padded on the right: "5" becomes "500000",
    // half a second, and "1234567" is cut to 123456.
    if (const QStringView fraction = match.capturedView(7); !fraction.isEmpty()) {
        // Digits past the microseconds are dropped.
        const QString digits = fraction.left(6).toString().leftJustified(6, QLatin1Char('0'));
        microsecond = digits.toInt();
    }
    // QDate refuses days that don't exist and the year 0. Hour 24 and second 60 are refused as
    // well.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    const QStringView zone = match.capturedView(8);
    if (zone.isEmpty())
        return LocalDateTime(date, hour, minute, second, microsecond);

    int offsetSeconds = 0;
    // "Z" leaves group 9 empty, so the offset stays 0.
    if (!match.capturedView(9).isEmpty()) {
        const int offsetHours = number(10);
        const int offsetMinutes = number(11);
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60;
        if (match.capturedView(9) == u"-")
            offsetSeconds = -offsetSeconds;
    }
    const QDateTime utc(date, QTime(hour, minute, second), Qt::UTC);
    // Local text is ahead of UTC by its offset, hence the subtraction: 09:00+09:00 minus 32400
    // seconds is 00:00 UTC.
    const LocalDateTime local = localAt(utc.toSecsSinceEpoch() - offsetSeconds, microsecond);
    // A moment that lands outside the years a stored time stamp can hold.
    if (!local.isValid() || local.year() < -999999 || local.year() > 999999)
        return std::nullopt;
    return local;
}

QString LocalDateTime::toIsoString() const
{
    // Years outside 0 to 9999 get a sign and six digits, so 12345 is written "+012345" and -44
    // "-000044".
    const int y = year();
    QString yearText;
    if (y >= 0 && y <= 9999)
        yearText = u"%1"_s.arg(y, 4, 10, QLatin1Char('0'));
    else
        yearText = (y < 0 ? u"-"_s : u"+"_s) + u"%1"_s.arg(qAbs(y), 6, 10, QLatin1Char('0'));

    QString result = yearText
        + u"-%1-%2T%3:%4:%5.%6"_s.arg(month(), 2, 10, QLatin1Char('0'))
              .arg(day(), 2, 10, QLatin1Char('0'))
              .arg(m_hour, 2, 10, QLatin1Char('0'))
              .arg(m_minute, 2, 10, QLatin1Char('0'))
              .arg(m_second, 2, 10, QLatin1Char('0'))
              .arg(m_microsecond / 1000, 3, 10, QLatin1Char('0'));
    // The zero padding keeps the place value: 120005 microseconds give ".120" and then "005".
    if (const int micros = m_microsecond % 1000; micros != 0)
        result += u"%1"_s.arg(micros, 3, 10, QLatin1Char('0'));
    return result;
}

std::strong_ordering operator<=>(const LocalDateTime &a, const LocalDateTime &b)
{
    // Compares from the largest unit down and covers every field, so the order agrees with the
    // defaulted operator==.
    if (const auto c = a.m_date.toJulianDay() <=> b.m_date.toJulianDay(); c != 0)
        return c;
    if (const auto c = a.m_hour <=> b.m_hour; c != 0)
        return c;
    if (const auto c = a.m_minute <=> b.m_minute; c != 0)
        return c;
    if (const auto c = a.m_second <=> b.m_second; c != 0)
        return c;
    return a.m_microsecond <=> b.m_microsecond;
}
