#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// Frees whoever blocks opening or reading a FIFO: after a grace period it
// opens the FIFO for writing (which succeeds only once a reader waits) and
// closes it again, so a blocked reader sees the end of the file. A test that
// reads a FIFO the wrong way then fails on its own checks instead of hanging.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString &fifo, std::chrono::milliseconds grace)
        : m_thread([this, name = QFile::encodeName(fifo), grace] {
            const auto deadline = std::chrono::steady_clock::now() + grace;
            while (!m_stop && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!m_stop) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    m_fired = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    { }

    ~FifoWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }

    // True once some reader was found waiting on the FIFO.
    bool fired() const { return m_fired; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
