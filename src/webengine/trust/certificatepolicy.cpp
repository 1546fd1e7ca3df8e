#include "certificatepolicy.h"

#include "certificatetrust.h"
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

// What is wrong, in plain words. The engine names one fault; where it only
// says that it does not know the issuer and the system's authorities do,
// the system's check names the real one.
QString problemOf(const QWebEngineCertificateError &error, int verdict, const QString &host)
{
    const QSslCertificate leaf = error.certificateChain().value(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QWebEngineCertificateError::Type type = error.type();
    if (type == QWebEngineCertificateError::CertificateAuthorityInvalid) {
        switch (SystemTrustVerifier::Verdict(verdict)) {
        case SystemTrustVerifier::Expired:
        case SystemTrustVerifier::NotYetValid:
            type = QWebEngineCertificateError::CertificateDateInvalid;
            break;
        case SystemTrustVerifier::NameMismatch:
            type = QWebEngineCertificateError::CertificateCommonNameInvalid;
            break;
        case SystemTrustVerifier::Weak:
            type = QWebEngineCertificateError::CertificateWeakKey;
            break;
        default:
            break;
        }
    }
    switch (type) {
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        if (error.certificateChain().size() <= 1 && CertificateTrust::isSelfSigned(leaf))
            return QStringLiteral("此证书是自签名证书：没有任何受信任的证书颁发机构为它担保。");
        return QStringLiteral("此证书的颁发者未知：您的系统不信任颁发它的证书颁发机构。");
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return QStringLiteral("此证书不是颁发给 %1 的：证书上的名称与这个网站的名称不符。")
            .arg(host);
    case QWebEngineCertificateError::CertificateDateInvalid:
        if (leaf.effectiveDate().isValid() && leaf.effectiveDate() > now)
            return QStringLiteral("此证书要到 %1 才生效。您计算机的日期和时间也可能不正确。")
                .arg(timeOf(leaf.effectiveDate()));
        return QStringLiteral("此证书已于 %1 过期。您计算机的日期和时间也可能不正确。")
            .arg(timeOf(leaf.expiryDate()));
    case QWebEngineCertificateError::CertificateRevoked:
        return QStringLiteral("此证书已被它的颁发机构吊销。");
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
        return QStringLiteral("此证书的签名算法过弱，不能可靠地证明这个网站的身份。");
    case QWebEngineCertificateError::CertificateWeakKey:
        return QStringLiteral("此证书的密钥或签名过弱，不能可靠地证明这个网站的身份。");
    case QWebEngineCertificateError::CertificateNameConstraintViolation:
        return QStringLiteral("颁发此证书的机构无权为这个名称颁发证书。");
    case QWebEngineCertificateError::CertificateValidityTooLong:
        return QStringLiteral("此证书的有效期过长。");
    default:
        return QStringLiteral("此证书无效，不能证明这个网站的身份。");
    }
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
    int verdict = SystemTrustVerifier::Untrusted;
    if (trust && error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid) {
        verdict = trust->systemVerdict(chain, host);
        if (verdict == SystemTrustVerifier::Trusted && error.isOverridable()) {
            error.acceptCertificate();
            return;
        }
    }
    error.rejectCertificate();
    if (error.url().adjusted(QUrl::RemoveFragment) != m_mainFrameUrl)
        return;
    // Shown once the engine is done with the refused navigation.
    QTimer::singleShot(0, this, [this, error, verdict] { showWarning(error, verdict); });
}

void CertificatePolicy::showWarning(const QWebEngineCertificateError &error, int verdict)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    const QSslCertificate leaf = chain.value(0);
    Warning warning{error.url(), error.url().host(), leaf.digest(QCryptographicHash::Sha256),
                    QString()};
    // A link of an earlier warning, followed by something else than its click.
    if (warning.url.fragment().startsWith(proceedPrefix))
        warning.url.setFragment(QString());
    const bool exceptions = m_page->settings().certificateExceptions;
    QString proceedUrl;
    if (error.isOverridable() && exceptions) {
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
        {{QStringLiteral("host"), warning.host},
         {QStringLiteral("problem"), problemOf(error, verdict, warning.host)},
         {QStringLiteral("subject"),
          leaf.isNull() ? QStringLiteral("（无）") : nameOf(leaf, false)},
         {QStringLiteral("issuer"), leaf.isNull() ? QStringLiteral("（无）") : nameOf(leaf, true)},
         {QStringLiteral("validFrom"), timeOf(leaf.effectiveDate())},
         {QStringLiteral("validTo"), timeOf(leaf.expiryDate())},
         {QStringLiteral("fingerprint"),
          QString::fromLatin1(warning.fingerprint.toHex(':').toUpper())},
         {QStringLiteral("proceedUrl"), proceedUrl},
         {QStringLiteral("forbidden"),
          error.isOverridable() && !exceptions ? QStringLiteral("1") : QString()},
         {QStringLiteral("fatal"), error.isOverridable() ? QString() : QStringLiteral("1")}});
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
    if (CertificateTrust *trust = CertificateTrust::of(m_page->profile()))
        trust->addException(warning.host, warning.fingerprint);
    QTimer::singleShot(0, m_page, [page = m_page, url = warning.url] { page->load(url); });
    return true;
}
