#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <chrono>
#include <compare>
#include <optional>

// A local calendar date and wall-clock time with microseconds and no zone.
// QDateTime stops at milliseconds, which would lose stored time stamps.
class LocalDateTime
{
public:
    LocalDateTime() = default;
    LocalDateTime(QDate date, int hour, int minute, int second = 0, int microsecond = 0);

    // Local time of an instant.
    static LocalDateTime fromTimePoint(std::chrono::system_clock::time_point instant);
    static LocalDateTime fromMSecsSinceEpoch(qint64 msecs);

    // ISO-8601 text: a date (YYYY-MM-DD or YYYYMMDD), optionally followed by
    // "T" or a space and a time (HH, HH:MM, HH:MM:SS or the same without
    // colons) with an optional fraction after "." or ",", and an optional
    // zone designator ("Z" or +HH, +HHMM, +HH:MM). A text with a designator
    // is the local time of that instant; without one it is taken as local.
    static std::optional<LocalDateTime> parseIso(QStringView text);

    // "YYYY-MM-DDTHH:MM:SS.mmm", plus three more digits when the microseconds
    // are not zero.
    QString toIsoString() const;

    bool isValid() const { return m_date.isValid(); }
    QDate date() const { return m_date; }
    int year() const { return m_date.year(); }
    int month() const { return m_date.month(); }
    int day() const { return m_date.day(); }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    int microsecond() const { return m_microsecond; }

    friend bool operator==(const LocalDateTime &a, const LocalDateTime &b) = default;
    friend std::strong_ordering operator<=>(const LocalDateTime &a, const LocalDateTime &b);

private:
    QDate m_date;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_microsecond = 0;
};
