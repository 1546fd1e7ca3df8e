#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A real file system of a few pages (64 KiB unless told) mounted over a
// folder of the test's own, and unmounted when it goes; only root may mount
// one. fill() leaves it with about the room asked for, so a write that needs
// more runs out of space.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(const QString &folder, qint64 bytes = 64 * 1024)
        : m_folder(folder)
        , m_bytes(bytes)
    {
        if (::geteuid() != 0) {
            m_problem =
                QStringLiteral("mounting a small tmpfs to fill needs root; CI runs as root");
            return;
        }
        if (!QDir().mkpath(folder)) {
            m_problem = QStringLiteral("cannot make ") + folder;
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    QByteArray("size=" + QByteArray::number(bytes) + ",mode=0700").constData())
            != 0) {
            m_problem = QStringLiteral("mount -t tmpfs failed (%1): no CAP_SYS_ADMIN here?")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it is not mounted, for QSKIP.
    QString problem() const { return m_problem; }

    // Writes a filler file until no room is left, then gives back room bytes
    // of it (tmpfs counts in pages of 4 KiB). Returns false if it could not.
    bool fill(qint64 room) const
    {
        const QByteArray name = QFile::encodeName(m_folder + QStringLiteral("/filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        qint64 total = 0;
        for (qint64 i = 0; i < m_bytes / block.size(); ++i) {
            const ssize_t count = ::write(fd, block.constData(), size_t(block.size()));
            if (count <= 0)
                break;
            total += count;
        }
        const bool full = ::write(fd, block.constData(), 1) < 0 && errno == ENOSPC;
        const bool shrunk = ::ftruncate(fd, qMax<qint64>(0, total - room)) == 0;
        return ::close(fd) == 0 && full && shrunk;
    }

private:
    QString m_folder;
    qint64 m_bytes;
    QString m_problem;
    bool m_mounted = false;
};
