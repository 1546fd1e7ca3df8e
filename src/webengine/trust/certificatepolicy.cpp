#include "certificatepolicy.h"

#include "certificatetrust.h"
#include "certificateverdict.h"
#include "pages/pagetemplate.h"
#include "webengine/rules/browserpage.h"
#include "webengine/rules/navigationpolicy.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>

namespace {

const QLatin1String proceedPrefix("quorvil-proceed-");

QString nameOf(const QSslCertificate &certificate, bool issuer)
{
    QStringList parts;
    const QList<QByteArray> attributes =
        issuer ? certificate.issuerInfoAttributes() : certificate.subjectInfoAttributes();
    for (const QByteArray &attribute : attributes) {
        const QStringList values =
            issuer ? certificate.issuerInfo(attribute) : certificate.subjectInfo(attribute);
        for (const QString &value : values)
            parts.append(QString::fromLatin1(attribute) + QLatin1Char('=') + value);
    }
    return parts.isEmpty() ? QStringLiteral("（无）") : parts.join(QStringLiteral(", "));
}

QString timeOf(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QStringLiteral("（未知）");
}

} // namespace

CertificatePolicy::CertificatePolicy(BrowserPage *page)
    : QObject(page)
    , m_page(page)
{
    connect(page, &QWebEnginePage::certificateError, this, &CertificatePolicy::check);
    // The warning's secret holds only while its page is shown.
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (!NavigationPolicy::isProgramScheme(url))
            m_warning.reset();
    });
}

void CertificatePolicy::check(QWebEngineCertificateError error)
{
    CertificateTrust *trust = CertificateTrust::of(m_page->profile());
    const QList<QSslCertificate> chain = error.certificateChain();
    const QString host = error.url().host();
    const QByteArray fingerprint = chain.value(0).digest(QCryptographicHash::Sha256);
    if (trust && error.isOverridable() && m_page->settings().certificateExceptions
        && trust->isException(host, fingerprint)) {
        error.acceptCertificate();
        return;
    }
    error.rejectCertificate();
    if (error.url().adjusted(QUrl::RemoveFragment) != m_mainFrameUrl)
        return;
    // Shown once the engine is done with the refused navigation.
    QTimer::singleShot(
        0, this,
        [this, warning = Warning{error.url(), chain, error.type(), QString()},
         overridable = error.isOverridable()] { showWarning(warning, overridable); });
}

void CertificatePolicy::showWarning(Warning warning, bool overridable)
{
    const QSslCertificate leaf = warning.chain.value(0);
    const QByteArray fingerprint = leaf.digest(QCryptographicHash::Sha256);
    const QString host = warning.url.host();
    // A link of an earlier warning, followed by something else than its click.
    if (warning.url.fragment().startsWith(proceedPrefix))
        warning.url.setFragment(QString());
    const bool exceptions = m_page->settings().certificateExceptions;
    QString proceedUrl;
    if (overridable && exceptions) {
        quint64 secret[2];
        QRandomGenerator::system()->fillRange(secret);
        warning.secret = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toHex());
        QUrl proceed = warning.url;
        proceed.setFragment(proceedPrefix + warning.secret);
        proceedUrl = proceed.toString(QUrl::FullyEncoded);
    }
    const QString html = PageTemplate::fromResource(
        QStringLiteral(":/webengine/certificatewarning.html"),
        {{QStringLiteral("host"), host},
         {QStringLiteral("problem"),
          CertificateVerdict::describe(warning.fault, warning.chain, host)},
         {QStringLiteral("subject"),
          leaf.isNull() ? QStringLiteral("（无）") : nameOf(leaf, false)},
         {QStringLiteral("issuer"), leaf.isNull() ? QStringLiteral("（无）") : nameOf(leaf, true)},
         {QStringLiteral("validFrom"), timeOf(leaf.effectiveDate())},
         {QStringLiteral("validTo"), timeOf(leaf.expiryDate())},
         {QStringLiteral("fingerprint"), QString::fromLatin1(fingerprint.toHex(':').toUpper())},
         {QStringLiteral("proceedUrl"), proceedUrl},
         {QStringLiteral("forbidden"),
          overridable && !exceptions ? QStringLiteral("1") : QString()},
         {QStringLiteral("fatal"), overridable ? QString() : QStringLiteral("1")}});
    m_page->navigation()->expectProgramNavigation(QUrl(QStringLiteral("data:")));
    m_page->setHtml(html);
    if (!warning.secret.isEmpty())
        m_warning = warning;
    else
        m_warning.reset();
}

bool CertificatePolicy::takesNavigation(const QUrl &url, QWebEnginePage::NavigationType type,
                                        bool isMainFrame)
{
    if (isMainFrame)
        m_mainFrameUrl = url.adjusted(QUrl::RemoveFragment);
    CertificateTrust *trust = CertificateTrust::of(m_page->profile());
    // The engine still takes what the user accepted before the policy
    // changed; the policy wins.
    if (trust && url.scheme() == QLatin1String("https")
        && !m_page->settings().certificateExceptions) {
        if (const auto exception = trust->exceptionFor(url.host())) {
            if (isMainFrame)
                QTimer::singleShot(
                    0, this,
                    [this, warning = Warning{url, exception->chain, exception->fault, QString()}] {
                        showWarning(warning, true);
                    });
            return true;
        }
    }
    if (!m_warning || !url.fragment().startsWith(proceedPrefix))
        return false;
    const Warning warning = *m_warning;
    // Anything but the user's click on the warning shown now is refused.
    if (!isMainFrame || type != QWebEnginePage::NavigationTypeLinkClicked
        || !NavigationPolicy::isProgramScheme(m_page->url())
        || url.fragment() != proceedPrefix + warning.secret
        || url.adjusted(QUrl::RemoveFragment) != warning.url.adjusted(QUrl::RemoveFragment))
        return true;
    m_warning.reset();
    if (!m_page->settings().certificateExceptions)
        return true;
    if (trust)
        trust->addException({warning.url.host(), warning.chain, warning.fault});
    QTimer::singleShot(0, m_page, [page = m_page, url = warning.url] { page->load(url); });
    return true;
}
