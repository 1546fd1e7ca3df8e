#pragma once

#include <QStandardPaths>
#include <QString>

// Where the engine keeps its persistent profile: cookies and site storage in
// the folder, the cache in its cache/ subfolder, and the lock file of the
// one instance that uses it. The engine and the options program, which
// removes the profile's data, both find it here.
namespace ProfileFolder {

inline QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/quorvil");
}

inline QString cachePath(const QString &folder)
{
    return folder + QStringLiteral("/cache");
}

inline QString lockFile(const QString &folder)
{
    return folder + QStringLiteral("/quorvil.lock");
}

} // namespace ProfileFolder
