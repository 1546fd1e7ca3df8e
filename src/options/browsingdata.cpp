/*
 * Empties the profile folder under its lock and reports the outcome as a message for the user. A
 * missing folder counts as success. A lock that cannot be taken ends the call before anything is
 * deleted; after that, entries go one by one, so a failure can leave the folder partly emptied.
 */
#include "browsingdata.h"

#include "engine/profilefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

BrowsingData::Result BrowsingData::remove()
{
    const QString folder = ProfileFolder::path();
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir())
        return {true, QStringLiteral("没有需要删除的浏览数据。")};

    QLockFile lock(ProfileFolder::lockFile(folder));
    // Only a dead holder makes the lock stale, as the browser takes it.
    lock.setStaleLockTime(0);
    // A timeout of 0 makes a single attempt, so the caller never waits for a running browser.
    if (!lock.tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock.error() == QLockFile::LockFailedError
            && lock.getLockInfo(&pid, &host, &application))
            return {
                false,
                QStringLiteral("Quorvil浏览器正在使用这些浏览数据（进程 %1），没有删除任何数据。"
                               "请关闭 Quorvil浏览器的所有窗口后再试。")
                    .arg(pid)};
        return {false, QStringLiteral("无法写入浏览数据文件夹 %1，没有删除任何数据。").arg(shown)};
    }

    QStringList failed;
    // The lock file is passed over because this call still holds it; QLockFile removes it when
    // lock goes out of scope.
    const QString lockName = QFileInfo(ProfileFolder::lockFile(folder)).fileName();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                             | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == lockName)
            continue;
        // A link is removed itself, never what it points to.
        const bool gone = entry.isDir() && !entry.isSymLink()
            ? QDir(entry.filePath()).removeRecursively()
            : QFile::remove(entry.filePath());
        if (!gone)
            failed.append(entry.fileName());
    }
    if (!failed.isEmpty())
        return {false,
                QStringLiteral("%1 中有些浏览数据无法删除：%2。")
                    .arg(shown, failed.join(QStringLiteral("、")))};
    return {true, QStringLiteral("浏览数据已删除。")};
}
