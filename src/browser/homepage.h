#pragma once

#include "browser/settings/settingsfiles.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class SettingsFile;

// The home page setting of the browser component: key HomePage in [General]
// of quorvil/browser.ini, looked up in the user's configuration directory
// and then in each system one ($XDG_CONFIG_DIRS); the first file that has
// the key gives the value. When the administrator's policy locks the home
// page, the user's file is not asked.
class HomePage
{
public:
    // How much of an unusable value the error page shows, in characters.
    static constexpr int shownLength = 300;

    // The built-in start page; locked, it tells the user that only the
    // administrator can change the home page.
    static QUrl startPage(bool locked = false);

    // A usable value gives url(); anything else gives problem(), with the
    // value as it was read and the file it came from.
    static HomePage fromSettings();
    static HomePage fromValue(const QString &value, const QString &source = SettingsFiles::user());

    bool isUsable() const { return m_problem.isEmpty(); }
    QUrl url() const { return m_url; }
    QString value() const { return m_value; }
    // What the options program stores for a usable value: an address in the
    // percent-encoded form the engine loads, a local path as it was given.
    QString storedValue() const { return m_address.isEmpty() ? m_value : m_address; }
    QString source() const { return m_source; }
    QString problem() const { return m_problem; }
    // True when the settings file itself could not be read, so there is no
    // value at all.
    bool isFileProblem() const { return m_fileProblem; }
    // True when the value came under the administrator's lock.
    bool isLocked() const { return m_locked; }
    QString errorPageHtml() const;

private:
    static HomePage fromUnreadable(const SettingsFile &file);

    QString m_value;
    QString m_address;
    QUrl m_url;
    QString m_source;
    QString m_problem;
    bool m_fileProblem = false;
    bool m_locked = false;
};
