#pragma once

// The CPU time of the calling thread, for benchmarks that report how much of
// the wall time the UI thread itself worked (the rest it waited: for the
// store's workers, for the disk, or for a virtual machine that lost time).

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

inline double threadCpuMilliseconds()
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME &t) { return (unsigned long long)t.dwHighDateTime << 32 | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e4; // 100 ns units
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
#endif
}
