/*
 * Both overloads end in one write to the user's INI file, synced before returning so that a
 * settings object opened next finds the change.
 */
#include "homesetting.h"

#include "browser/homepage.h"
#include "browser/settings/settingsfiles.h"

#include <QSettings>

void setHomePage(const QString *value)
{
    QSettings settings(SettingsFiles::user(), QSettings::IniFormat);
    if (value)
        settings.setValue(QStringLiteral("HomePage"), *value);
    else
        settings.remove(QStringLiteral("HomePage"));
    settings.sync();
}

void setHomePage(const QString &value)
{
    setHomePage(&value);
}
