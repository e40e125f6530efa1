#pragma once

#include "local_date_time.h"

#include <QtGlobal>

#include <chrono>

// The source of the current time; tests install a fake with setCurrent().
class Clock
{
public:
    virtual ~Clock() = default;

    virtual std::chrono::system_clock::time_point now() const = 0;

    LocalDateTime nowLocal() const { return LocalDateTime::fromTimePoint(now()); }
    qint64 nowMSecsSinceEpoch() const;

    // The clock in use; the system clock unless a test replaced it.
    static const Clock &current();
    // Installs `clock` (not owned); nullptr restores the system clock.
    static void setCurrent(const Clock *clock);
};

class SystemClock final : public Clock
{
public:
    std::chrono::system_clock::time_point now() const override;
};
