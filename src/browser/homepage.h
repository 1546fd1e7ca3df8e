#pragma once

#include <QString>
#include <QUrl>

// The home page setting of the browser component: key HomePage in [General]
// of quorvil/browser.ini in the user's configuration directory.
class HomePage
{
public:
    static QString settingsFile();
    static QUrl startPage();

    // A usable value gives url(); anything else gives problem() and the
    // value as it was read.
    static HomePage fromSettings();
    static HomePage fromValue(const QString &value);

    bool isUsable() const { return m_problem.isEmpty(); }
    QUrl url() const { return m_url; }
    QString value() const { return m_value; }
    QString problem() const { return m_problem; }
    QString errorPageHtml() const;

private:
    QString m_value;
    QUrl m_url;
    QString m_problem;
};
