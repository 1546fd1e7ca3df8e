#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the browser component's settings and the administrator's policy ask
// of the engine. The engine asks for them anew whenever it needs one, so a
// change takes effect without a restart where the engine allows it.
struct EngineSettings
{
    // The user may go on past a certificate error the engine lets one pass.
    bool certificateExceptions = true;
    // Pages may save files.
    bool downloads = true;
    // Where downloads are proposed; empty for the desktop's download folder.
    QString downloadFolder;
    // Hosts for which the engine may sign in with the desktop's Kerberos
    // (Negotiate) credentials; empty for none.
    QStringList singleSignOnHosts;
    // The program's name, as the windows the engine opens on their own
    // (full screen) are titled.
    QString programName;
};

using EngineSettingsSource = std::function<EngineSettings()>;
