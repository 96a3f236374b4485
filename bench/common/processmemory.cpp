/*
 * Each function opens its own /proc/self file and keeps no state between calls; a figure that
 * cannot be read comes back as 0.
 */
#include "processmemory.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace ProcessMemory {

size_t residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        // Both counts are in pages: 2560 resident pages of 4096 bytes return 10485760.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

size_t peakBytes()
{
    size_t kb = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long value = 0;
            // The kernel gives this figure in kB: 2048 here returns 2097152.
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%lu", &value) == 1) {
                kb = value;
                break;
            }
        }
        std::fclose(f);
    }
    return kb * 1024;
}

// When the file cannot be opened, the old peak silently stands.
void resetPeak()
{
    // 5 resets the high-water mark to the resident memory now.
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

} // namespace ProcessMemory
