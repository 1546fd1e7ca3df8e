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

} // namespace SettingsFiles
