#include "profilelock.h"

#include "engine/profilefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

ProfileLock::ProfileLock(const QString &folder)
    : m_folder(folder)
    , m_lock(ProfileFolder::lockFile(folder))
{
    // Only a dead holder makes the lock stale, however long the holder runs.
    m_lock.setStaleLockTime(0);
}

bool ProfileLock::tryLock()
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    const QString file = QDir::toNativeSeparators(ProfileFolder::lockFile(m_folder));
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("无法创建网站数据文件夹 %1").arg(folder));
    // A link could point the lock, and its removal when stale, anywhere.
    if (QFileInfo(ProfileFolder::lockFile(m_folder)).isSymLink())
        return fail(QStringLiteral("网站数据文件夹的锁文件 %1 是一个符号链接，不予使用").arg(file));
    if (m_lock.tryLock(0))
        return true;

    switch (m_lock.error()) {
    case QLockFile::NoError:
        break;
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        if (m_lock.getLockInfo(&pid, &host, &application)) {
            return fail(QStringLiteral("网站数据文件夹 %1 正由另一个实例（进程 %2）使用")
                            .arg(folder, QString::number(pid)));
        }
        // No holder to ask: an instance may be writing it right now, but not
        // for long.
        const QDateTime modified = QFileInfo(ProfileFolder::lockFile(m_folder)).lastModified();
        const qint64 age = modified.secsTo(QDateTime::currentDateTime());
        if (modified.isValid() && qAbs(age) > unreadableStaleSeconds && m_lock.removeStaleLockFile()
            && m_lock.tryLock(0))
            return true;
        return fail(QStringLiteral("无法读取网站数据文件夹的锁文件 %1").arg(file));
    }
    case QLockFile::PermissionError:
        return fail(QStringLiteral("无法写入网站数据文件夹 %1").arg(folder));
    case QLockFile::UnknownError:
        return fail(QStringLiteral("无法写入网站数据文件夹的锁文件 %1").arg(file));
    }
    return fail(QStringLiteral("无法锁定网站数据文件夹 %1").arg(folder));
}

bool ProfileLock::fail(const QString &reason)
{
    m_problem =
        QStringLiteral("Quorvil浏览器：%1，本次运行的网站数据只保存在内存中，退出后不保留。")
            .arg(reason);
    return false;
}
