#pragma once

#include <QIcon>
#include <QString>
#include <QtGlobal>

// The application's title and version, fixed at build time. Every window that
// shows them reads them here, afresh each time.
class AppIdentity
{
public:
    struct Values
    {
        QString title;
        qint16 major;
        qint16 minor;
        qint16 revision;
    };

    static QString title();
    static qint16 major();
    static qint16 minor();
    static qint16 revision();
    static QString versionText(); // "major.minor.revision"
    // The application icon, as the main window and the debug panel show it.
    static QIcon icon();

    static Values builtIn();
    // Replaces the identity for the rest of the process; returns the old one.
    // Only tests use it, to see that nothing caches the identity.
    static Values replace(const Values &values);
};
