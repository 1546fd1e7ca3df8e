#include "settingsfiles.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString relativeFile = QStringLiteral("quorvil/browser.ini");

} // namespace

QString SettingsFiles::user()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + relativeFile;
}

QStringList SettingsFiles::all()
{
    QStringList files{user()};
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QStringList system = dirs.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")}
                                              : dirs.split(u':', Qt::SkipEmptyParts);
    for (const QString &dir : system) {
        // A relative entry would make the home page depend on the working
        // directory; the XDG rules ignore such entries.
        if (QDir::isAbsolutePath(dir))
            files.append(QDir::cleanPath(dir) + u'/' + relativeFile);
    }
    files.removeDuplicates();
    return files;
}
