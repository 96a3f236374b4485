/*
 * Joins seconds and nanoseconds into milliseconds: 2 s and 500000 ns give 2000.5.
 */
#include "threadclock.h"

#include <ctime>

namespace ThreadClock {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace ThreadClock
