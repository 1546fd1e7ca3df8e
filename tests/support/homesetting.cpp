/*
 * Stores or removes the HomePage key, syncing at once so that the file holds the change before
 * setHomePage returns.
 */
#include "homesetting.h"

#include "browser/homepage.h"

#include <QSettings>

void setHomePage(const QString *value)
{
    QSettings settings(HomePage::settingsFile(), QSettings::IniFormat);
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
