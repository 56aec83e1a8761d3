#pragma once

// CPU time of this process and of the calling thread, for benchmarks that must tell their own
// work from what other processes on a busy machine take.

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/resource.h>
#include <ctime>
#endif

namespace CpuTime {

#ifdef Q_OS_WIN
inline double fileTimeMs(FILETIME time) // in units of 100 ns
{
    return double((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e4;
}
#endif

inline double processMs()
{
#ifdef Q_OS_WIN
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return fileTimeMs(kernel) + fileTimeMs(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
#endif
}

inline double threadUs()
{
#ifdef Q_OS_WIN
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return (fileTimeMs(kernel) + fileTimeMs(user)) * 1e3;
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
#endif
}

} // namespace CpuTime
