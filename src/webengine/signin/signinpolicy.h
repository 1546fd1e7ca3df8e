#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <optional>

class QAuthenticator;
class QWebEngineLoadingInfo;
class QWebEngineClientCertificateSelection;
class BrowserPage;

// How a page signs in: a site or a proxy that asks for a name and a password
// (Basic, Digest, NTLM) gets them from the user in a dialog over the pane's
// window, never empty ones the user did not give; a refused password is
// asked again, three times in a row at most for a request, whatever realm
// it names, then the server's own page shows. Each frame and each realm has
// its tries: a sign-in that works counts as no refusal. A site the user cancelled, or
// that refused three times, is not asked again on the page until the
// program sends the page somewhere (Home) or the user reloads it (F5, or
// "重新加载" on the engine's error page): a page that reloads itself cannot
// keep the user in the dialog. A page the proxy refused three times shows
// a page of the program's own that sends the user to the administrator. A server that asks for a
// client certificate gets the one the user chooses, or none. The engine keeps what was accepted for
// the profile, in memory only.
class SignInPolicy : public QObject
{
    Q_OBJECT

public:
    explicit SignInPolicy(BrowserPage *page);

private:
    void signIn(const QUrl &url, QAuthenticator *authenticator, const QString &proxyHost);
    void chooseCertificate(QWebEngineClientCertificateSelection selection);
    void loadingChanged(const QWebEngineLoadingInfo &info);

    BrowserPage *m_page;
    // The requests given a name and a password since the page's load began:
    // the realm each asked for last, and its refusals in a row before that.
    struct Answered
    {
        QString realm;
        int refusals = 0;
    };
    QHash<QString, Answered> m_answered;
    // The sites the user said no to, or that refused three times.
    QSet<QString> m_refused;
    // The address of the engine's error page on show, if it is.
    QUrl m_errorPage;
    // The page a proxy refused three times, shown as the program's own page
    // once the engine gives up on it.
    struct ProxyRefusal
    {
        QUrl url;
        QString proxy;
    };
    std::optional<ProxyRefusal> m_proxyRefused;
    // The user name last given for each site and realm; never the password.
    QHash<QString, QString> m_users;
};
