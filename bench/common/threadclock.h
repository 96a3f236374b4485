#ifndef THREADCLOCK_H
#define THREADCLOCK_H

// The processor time of the calling thread: the machine the benchmarks run
// on is shared, and time spent waiting for a core is no cost of the code.
namespace ThreadClock {

// Milliseconds of this thread's processor time since it started.
double cpuMs();

} // namespace ThreadClock

#endif // THREADCLOCK_H
