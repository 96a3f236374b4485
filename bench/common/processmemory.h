#ifndef PROCESSMEMORY_H
#define PROCESSMEMORY_H

#include <cstddef>

// What this process holds in memory, read from /proc: the figures the
// memory benchmarks report.
namespace ProcessMemory {

// Resident memory now, in bytes; 0 when it cannot be read.
size_t residentBytes();

// The highest resident memory since start or the last resetPeak(), in bytes.
size_t peakBytes();
void resetPeak();

} // namespace ProcessMemory

#endif // PROCESSMEMORY_H
