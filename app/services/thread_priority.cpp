#include "thread_priority.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ThreadPriority {

void lowerCurrentThread()
{
#ifdef Q_OS_WIN
    // Background mode lowers the disk's priority too; where it is missing
    // the lowest ordinary priority remains.
    if (!SetThreadPriority(GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN))
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#elif defined(Q_OS_LINUX)
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    // A thread is a task of its own here: its nice value is its own.
    ::setpriority(PRIO_PROCESS, thread, 10);
    // The lowest level of the best-effort class: the copy still moves when
    // the disk is never idle.
    constexpr int kWhoProcess = 1;
    constexpr int kClassBestEffort = 2;
    constexpr int kClassShift = 13;
    ::syscall(SYS_ioprio_set, kWhoProcess, int(thread), (kClassBestEffort << kClassShift) | 7);
#endif
}

} // namespace ThreadPriority
