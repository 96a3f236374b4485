/*
 * One thread sleeps through the timeout, then tries the pipe about every 20 ms until the
 * destructor stops it. m_stop is shared under m_lock, while m_fired is atomic because fired()
 * reads it without the lock.
 */
#include "pipewatchdog.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PipeWatchdog::PipeWatchdog(const QString &path, int timeoutMs)
    : m_path(QFile::encodeName(path))
{
    ::unlink(m_path.constData());
    m_ok = ::mkfifo(m_path.constData(), 0600) == 0;
    m_thread = std::thread([this, timeoutMs] { watch(timeoutMs); });
}

PipeWatchdog::~PipeWatchdog()
{
    {
        // Set under the lock, or the thread could miss the wake-up between testing m_stop and
        // going to sleep.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PipeWatchdog::watch(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_stop; }))
        return;
    while (!m_stop) {
        // Succeeds only while somebody has the pipe open for reading.
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            m_fired = true;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
    }
}
