#pragma once

#include "utils/clock.h"

#include <QDateTime>

// A clock that stands still at a set instant and installs itself while alive.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(std::chrono::system_clock::time_point instant = {});
    // The instant at which local time reads `local` (microseconds kept).
    explicit FakeClock(const LocalDateTime &local);
    ~FakeClock() override;
    Q_DISABLE_COPY_MOVE(FakeClock)

    std::chrono::system_clock::time_point now() const override { return m_now; }
    void set(std::chrono::system_clock::time_point instant) { m_now = instant; }
    void set(const LocalDateTime &local);
    void advance(std::chrono::microseconds by) { m_now += by; }

private:
    std::chrono::system_clock::time_point m_now;
};
