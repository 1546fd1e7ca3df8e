#include "settingsfiles.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString relativeFile = QStringLiteral("quorvil/browser.ini");

} // namespace

// Tests point the policy's files into their temporary folders by defining
// this function (tests/support/testmain.h); no program defines it, so an
// installed one reads the fixed files whatever its environment holds.
QStringList quorvilPolicyFilesForTests() __attribute__((weak, visibility("hidden")));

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

QStringList SettingsFiles::policy()
{
    if (quorvilPolicyFilesForTests)
        return quorvilPolicyFilesForTests();
    return {QStringLiteral("/etc/xdg/") + relativeFile,
            QStringLiteral(QUORVIL_PACKAGE_POLICY_FILE)};
}
