/*
 * Freezes time by registering itself as the current Clock when constructed and clearing the
 * registration to null when destroyed.
 */
#include "fake_clock.h"

#include <QTime>

FakeClock::FakeClock(std::chrono::system_clock::time_point instant)
    : m_now(instant)
{
    Clock::setCurrent(this);
}

FakeClock::FakeClock(const LocalDateTime &local)
{
    set(local);
    Clock::setCurrent(this);
}

FakeClock::~FakeClock()
{
    Clock::setCurrent(nullptr);
}

void FakeClock::set(const LocalDateTime &local)
{
    const QDateTime dt(local.date(), QTime(local.hour(), local.minute(), local.second()), Qt::LocalTime);
    using namespace std::chrono;
    // QTime resolves only milliseconds, so the microseconds are added separately.
    m_now = system_clock::time_point(seconds(dt.toSecsSinceEpoch()) + microseconds(local.microsecond()));
}
