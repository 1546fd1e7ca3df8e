/*
 * Claims a profile folder for one running program by means of a lock file, and keeps a sentence
 * for the user when that fails. The constructor only prepares the lock; tryLock() creates the
 * folder, then takes the lock without waiting, and leaves its reason in m_problem.
 */
#include "profilelock.h"

#include "engine/profilefolder.h"

#include <QDir>

ProfileLock::ProfileLock(const QString &folder)
    : m_folder(folder)
    , m_lock(ProfileFolder::lockFile(folder))
{
    // Only a dead holder makes the lock stale, however long the holder runs.
    m_lock.setStaleLockTime(0);
}

bool ProfileLock::tryLock()
{
    const QString memoryOnly = QStringLiteral("本次运行的网站数据只保存在内存中，退出后不保留。");
    if (!QDir().mkpath(m_folder)) {
        m_problem = QStringLiteral("Quorvil浏览器：无法创建网站数据文件夹 %1，%2")
                        .arg(QDir::toNativeSeparators(m_folder), memoryOnly);
        return false;
    }
    if (m_lock.tryLock(0))
        return true;

    qint64 pid = 0;
    QString host;
    QString application;
    // Only a lock that is held, with readable holder details, names the other process; every other
    // failure is reported as a folder that cannot be written.
    if (m_lock.error() == QLockFile::LockFailedError
        && m_lock.getLockInfo(&pid, &host, &application)) {
        m_problem =
            QStringLiteral("Quorvil浏览器：网站数据文件夹 %1 正由另一个实例（进程 %2）使用，%3")
                .arg(QDir::toNativeSeparators(m_folder), QString::number(pid), memoryOnly);
    } else {
        m_problem = QStringLiteral("Quorvil浏览器：无法写入网站数据文件夹 %1，%2")
                        .arg(QDir::toNativeSeparators(m_folder), memoryOnly);
    }
    return false;
}
