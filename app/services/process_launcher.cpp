/*
 * Hands out the installed launcher, or else a system one built on the first call that finds none
 * installed.
 */
#include "process_launcher.h"

#include "detached_process_launcher.h"

#include <atomic>

namespace {

std::atomic<ProcessLauncher *> s_installed{nullptr};

} // namespace

ProcessLauncher &ProcessLauncher::current()
{
    if (ProcessLauncher *launcher = s_installed.load(std::memory_order_acquire))
        return *launcher;
    static DetachedProcessLauncher s_system;
    return s_system;
}

void ProcessLauncher::setCurrent(ProcessLauncher *launcher)
{
    // Pairs with the acquire load in current().
    s_installed.store(launcher, std::memory_order_release);
}
