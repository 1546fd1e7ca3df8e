#include "signinpolicy.h"

#include "signindialog.h"
#include "webengine/rules/browserpage.h"
#include "webengine/rules/dialogpolicy.h"
#include "webengine/trust/clientcertificatedialog.h"

#include <QAuthenticator>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineNavigationRequest>

namespace {

constexpr int maxTries = 3;

} // namespace

SignInPolicy::SignInPolicy(BrowserPage *page)
    : QObject(page)
    , m_page(page)
{
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator) {
                signIn(url, authenticator, QString());
            });
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this, &SignInPolicy::signIn);
    connect(page, &QWebEnginePage::selectClientCertificate, this, &SignInPolicy::chooseCertificate);
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_asked.clear();
        m_lastRealm.clear();
    });
    // Only the program's own navigations are typed: Home, never a page.
    connect(page, &QWebEnginePage::navigationRequested, this,
            [this](const QWebEngineNavigationRequest &request) {
                if (request.isMainFrame()
                    && request.navigationType() == QWebEngineNavigationRequest::TypedNavigation)
                    m_refused.clear();
            });
    connect(page, &BrowserPage::reloadedByUser, this, [this] { m_refused.clear(); });
}

// The engine waits for the answer. A null authenticator tells it to stop
// asking and show what the server sent with its refusal.
void SignInPolicy::signIn(const QUrl &url, QAuthenticator *authenticator, const QString &proxyHost)
{
    const bool proxy = !proxyHost.isEmpty();
    const QString host = proxy ? proxyHost
                               : url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath
                                              | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString realm = authenticator->realm();
    const QString site = (proxy ? QStringLiteral("proxy ") : QString()) + host;
    const QString key = site + QLatin1Char('\n') + realm;
    // One prompt at a time on a page; and a site the user said no to, or
    // that refused three times in a row, whatever realm it names now, is
    // not asked again.
    const int asked = m_asked.value(site);
    if (m_page->dialogs()->open() || m_refused.contains(site)) {
        *authenticator = QAuthenticator();
        return;
    }
    if (asked >= maxTries) {
        m_refused.insert(site);
        *authenticator = QAuthenticator();
        return;
    }
    m_asked.insert(site, asked + 1);
    const bool retry = asked > 0 && m_lastRealm.value(site) == realm;
    m_lastRealm.insert(site, realm);

    SignInDialog::Request request;
    request.host = host;
    request.realm = realm;
    request.proxy = proxy;
    request.insecure = !proxy && url.scheme() != QLatin1String("https");
    request.retry = retry;
    request.user = m_users.value(key);
    auto *dialog = new SignInDialog(request);
    QString user, password;
    connect(dialog, &QDialog::accepted, this, [&] {
        user = dialog->user();
        password = dialog->password();
    });
    if (m_page->dialogs()->runPrompt(dialog) != QDialog::Accepted) {
        m_refused.insert(site);
        *authenticator = QAuthenticator();
        return;
    }
    m_users.insert(key, user);
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

void SignInPolicy::chooseCertificate(QWebEngineClientCertificateSelection selection)
{
    const QList<QSslCertificate> offered = selection.certificates();
    if (offered.isEmpty() || m_page->dialogs()->open()) {
        selection.selectNone();
        return;
    }
    auto *dialog = new ClientCertificateDialog(selection.host(), offered);
    int chosen = -1;
    connect(dialog, &QDialog::accepted, this, [&] { chosen = dialog->chosen(); });
    if (m_page->dialogs()->runPrompt(dialog) == QDialog::Accepted && chosen >= 0)
        selection.select(offered.at(chosen));
    else
        selection.selectNone();
}
