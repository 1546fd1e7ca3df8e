#pragma once

#include <QString>
#include <QStringList>

// Where the browser component's settings are kept: quorvil/browser.ini in
// the user's configuration directory, then in each system one
// ($XDG_CONFIG_DIRS, /etc/xdg when it is not set), in the order a value is
// looked up. The home page and the administrator's policy both read them.
namespace SettingsFiles {

QString user();
QStringList all();
// The administrator's files, whose [Policy] is read: at fixed places, the
// system's /etc/xdg/quorvil/browser.ini and then the package's own beside
// its other data, never where the user's environment points.
QStringList policy();

} // namespace SettingsFiles
