/*
 * Keeps the clock in use in one atomic pointer, where null stands for the system clock.
 */
#include "clock.h"

#include <atomic>

namespace {

const SystemClock s_systemClock;
std::atomic<const Clock *> s_current{nullptr};

} // namespace

qint64 Clock::nowMSecsSinceEpoch() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(now().time_since_epoch()).count();
}

const Clock &Clock::current()
{
    const Clock *clock = s_current.load(std::memory_order_acquire);
    return clock ? *clock : s_systemClock;
}

// Only the pointer is stored, so the clock must outlive its use. The release pairs with the
// acquire in current().
void Clock::setCurrent(const Clock *clock)
{
    s_current.store(clock, std::memory_order_release);
}

std::chrono::system_clock::time_point SystemClock::now() const
{
    return std::chrono::system_clock::now();
}
