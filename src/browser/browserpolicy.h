#pragma once

#include <QString>
#include <QStringList>

// The administrator's policy for the browser component: group [Policy] of
// the fixed system files (SettingsFiles::policy()), never the user's own
// file nor one that the user's environment ($XDG_CONFIG_DIRS) points to. For
// each key the first of them that has it gives the value. A value that
// cannot be used, or a file that cannot be read, gives the key's safe value
// (no certificate exceptions, no downloads, the home page locked, and of the
// sign-on hosts only those that are well-formed) and is reported on standard
// error, once for what the file holds.
class BrowserPolicy
{
public:
    enum class Key {
        CertificateExceptions,
        Downloads,
        SingleSignOnHosts,
        HomePageLocked,
    };

    static constexpr const char *Group = "Policy";

    // The policy of the system files, read afresh.
    static BrowserPolicy read();
    static QStringList policyFiles();
    static QString keyName(Key key);

    // Whether a page may be opened past a certificate error; yes by default.
    bool allowsCertificateExceptions() const { return m_certificateExceptions; }
    // Whether downloads are offered; yes by default.
    bool allowsDownloads() const { return m_downloads; }
    // The hosts the engine may sign on to with Negotiate (Kerberos): host
    // names, or "*.example.org" for a domain and its hosts; none by default.
    QStringList singleSignOnHosts() const { return m_singleSignOnHosts; }
    // Whether the system files' home page wins over the user's.
    bool isHomePageLocked() const { return m_homePageLocked; }

    // Whether a system file sets the key (or could not be read, so it may):
    // the user cannot change what the key decides.
    bool isFixed(Key key) const { return m_fixed.contains(keyName(key)); }
    // What was wrong, one sentence a line, as reported on standard error.
    QStringList problems() const { return m_problems; }

private:
    bool m_certificateExceptions = true;
    bool m_downloads = true;
    QStringList m_singleSignOnHosts;
    bool m_homePageLocked = false;
    QStringList m_fixed;
    QStringList m_problems;
};
