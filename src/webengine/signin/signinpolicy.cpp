#include "signinpolicy.h"

#include "pages/pagetemplate.h"
#include "signindialog.h"
#include "webengine/rules/browserpage.h"
#include "webengine/rules/dialogpolicy.h"
#include "webengine/rules/navigationpolicy.h"
#include "webengine/trust/clientcertificatedialog.h"

#include <QAuthenticator>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineLoadingInfo>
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
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_answered.clear(); });
    // Only the program's own navigations are typed: Home, never a page. The
    // engine's error page runs no script of the site's, so its "重新加载"
    // button, which asks for the failed address again, is the user's, as F5 is.
    connect(page, &QWebEnginePage::navigationRequested, this,
            [this](const QWebEngineNavigationRequest &request) {
                if (!request.isMainFrame())
                    return;
                const auto type = request.navigationType();
                const bool typed = type == QWebEngineNavigationRequest::TypedNavigation;
                const bool reloadButton = !m_errorPage.isEmpty() && request.url() == m_errorPage
                    && (type == QWebEngineNavigationRequest::LinkClickedNavigation
                        || type == QWebEngineNavigationRequest::ReloadNavigation);
                if (typed || reloadButton)
                    m_refused.clear();
            });
    connect(page, &BrowserPage::reloadedByUser, this, [this] { m_refused.clear(); });
    connect(page, &QWebEnginePage::loadingChanged, this, &SignInPolicy::loadingChanged);
}

void SignInPolicy::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_proxyRefused.reset();
        return;
    }
    const bool failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    m_errorPage = failed && info.isErrorPage() ? info.url() : QUrl();
    // The engine's page for a proxy's refusal blames the website; the proxy
    // refused, and only its administrator can help.
    if (failed && m_proxyRefused && m_proxyRefused->url == info.url()) {
        const QString html =
            PageTemplate::fromResource(QStringLiteral(":/webengine/proxyrefused.html"),
                                       {{QStringLiteral("proxy"), m_proxyRefused->proxy},
                                        {QStringLiteral("address"), info.url().toDisplayString()}});
        m_proxyRefused.reset();
        m_errorPage.clear();
        m_page->navigation()->expectProgramNavigation(QUrl(QStringLiteral("data:")));
        m_page->setHtml(html);
    }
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
    // One prompt at a time on a page; a site the user said no to is not
    // asked again.
    if (m_page->dialogs()->open() || m_refused.contains(site)) {
        *authenticator = QAuthenticator();
        return;
    }
    // The engine asks again for a request it was given a name and a password
    // for only when the server refused them; a request that signed in is
    // never asked again, so each frame and each realm has tries of its own.
    // Three refusals in a row, whatever realm the server names each time,
    // and the site is not asked again either.
    const QString request = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    const auto answered = m_answered.constFind(request);
    const bool refused = answered != m_answered.cend();
    const int refusals = refused ? answered->refusals + 1 : 0;
    if (refusals >= maxTries) {
        m_refused.insert(site);
        if (proxy)
            m_proxyRefused = ProxyRefusal{url, proxyHost};
        *authenticator = QAuthenticator();
        return;
    }
    const bool retry = refused && answered->realm == realm;

    SignInDialog::Request asked;
    asked.host = host;
    asked.realm = realm;
    asked.proxy = proxy;
    asked.insecure = !proxy && url.scheme() != QLatin1String("https");
    asked.retry = retry;
    asked.user = m_users.value(key);
    auto *dialog = new SignInDialog(asked);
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
    m_answered.insert(request, {realm, refusals});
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
