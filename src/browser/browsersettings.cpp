/*
 * Looks keys up in the settings files afresh at each call and checks the stored download folder
 * again, so an edit or a deleted folder counts from the next call.
 */
#include "browsersettings.h"

#include "homepage.h"

#include "browser/settings/settingsfile.h"
#include "browser/settings/settingsfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::optional<QString> BrowserSettings::value(const QString &key)
{
    const QStringList files = SettingsFiles::all();
    for (const QString &path : files) {
        const SettingsFile file = SettingsFile::read(path);
        if (file.status() == SettingsFile::Status::Missing)
            continue;
        // This file may set the key, so later ones must not answer for it.
        if (file.status() != SettingsFile::Status::Read)
            return std::nullopt;
        // A key with an empty value counts as found and hides later files.
        if (std::optional<QString> found = file.generalValue(key))
            return found;
    }
    return std::nullopt;
}

QString BrowserSettings::downloadFolder()
{
    const QString folder = value(QStringLiteral("DownloadFolder")).value_or(QString()).trimmed();
    // Empty is tested separately because it has no problem text either; a usable /srv/a/../b gives
    // /srv/b.
    return folder.isEmpty() || !downloadFolderProblem(folder).isEmpty() ? defaultDownloadFolder()
                                                                        : QDir::cleanPath(folder);
}

QString BrowserSettings::defaultDownloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString BrowserSettings::downloadFolderProblem(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return QString();
    // QFileInfo would resolve a relative path against the process's working directory.
    if (!QDir::isAbsolutePath(text))
        return QStringLiteral("它不是文件夹的绝对路径。");
    const QFileInfo info(text);
    if (!info.exists())
        return QStringLiteral("找不到这个文件夹。");
    if (!info.isDir())
        return QStringLiteral("这个路径不是文件夹。");
    return QString();
}
