#ifndef PIPEWATCHDOG_H
#define PIPEWATCHDOG_H

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A named pipe where a photo was, for tests of code that must never wait on
// one: makes the pipe and, from timeoutMs on, lets any reader stuck on it go
// (it opens the pipe for writing and closes it, so the reader sees its end).
// A test that would hang then fails on fired() instead.
class PipeWatchdog
{
public:
    // Replaces whatever is at path by a named pipe; ok() tells whether it was made.
    PipeWatchdog(const QString &path, int timeoutMs);
    ~PipeWatchdog();

    bool ok() const { return m_ok; }
    // True once a reader had to be let go.
    bool fired() const { return m_fired; }

private:
    void watch(int timeoutMs);

    QByteArray m_path;
    bool m_ok = false;
    std::atomic_bool m_fired{false};
    bool m_stop = false;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_thread;
};

#endif // PIPEWATCHDOG_H
