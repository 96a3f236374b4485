// Linked into every test program: before the leak check that the sanitized
// build runs at exit, waits (boundedly) for the threads that are still on
// their way out. Qt 5 starts its threads detached, so QThread::wait() and a
// QApplication's end return before those threads have exited; a leak check
// that meets a thread half gone reports its data as lost, or its tracer
// fails outright.
#include <chrono>
#include <cstdlib>
#include <thread>

#include <dirent.h>

namespace {

// The number of threads of this process, from /proc; 0 when unknown.
int threadCount()
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int count = 0;
    while (const dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count;
}

// Until only this thread is left, or the count has not changed for 100 ms
// (threads that live on, such as a reader stuck in a dead device), at most 2 s.
void settle()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto changed = start;
    int last = threadCount();
    while (last > 1 && Clock::now() - start < std::chrono::seconds(2)
           && Clock::now() - changed < std::chrono::milliseconds(100)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int now = threadCount();
        if (now != last) {
            last = now;
            changed = Clock::now();
        }
    }
}

// Registered during static initialisation, after the sanitizer's own exit
// handler, so it runs before that one.
[[maybe_unused]] const int registered = std::atexit(settle);

} // namespace
