#include "certificatetrust.h"

#include "webengine/shared/siblingplugin.h"

#include <QWebEngineProfile>

#include <cstdio>

namespace {

QString exceptionKey(const QString &host, const QByteArray &fingerprint)
{
    return host.toLower() + QLatin1Char(' ') + QString::fromLatin1(fingerprint.toHex());
}

// Without its plugin the system trusts nothing the engine does not know,
// which the warning page then says.
SystemTrustVerifier *systemTrust()
{
    static SystemTrustVerifier *verifier = [] {
        QString error;
        SystemTrustVerifier *loaded =
            siblingPlugin<SystemTrustVerifier>(QStringLiteral(QUORVIL_SYSTEM_TRUST_FILE), &error);
        if (!loaded)
            std::fprintf(stderr, "Quorvil浏览器：无法加载系统证书检查组件：%s\n",
                         error.toLocal8Bit().constData());
        return loaded;
    }();
    return verifier;
}

} // namespace

CertificateTrust::CertificateTrust(QWebEngineProfile *profile)
    : QObject(profile)
{
    setObjectName(QStringLiteral("certificateTrust"));
}

CertificateTrust *CertificateTrust::of(QWebEngineProfile *profile)
{
    return profile->findChild<CertificateTrust *>(QStringLiteral("certificateTrust"),
                                                  Qt::FindDirectChildrenOnly);
}

SystemTrustVerifier::Verdict CertificateTrust::systemVerdict(const QList<QSslCertificate> &chain,
                                                             const QString &host)
{
    SystemTrustVerifier *verifier = systemTrust();
    return verifier ? verifier->verify(chain, host) : SystemTrustVerifier::Untrusted;
}

bool CertificateTrust::isSelfSigned(const QSslCertificate &certificate)
{
    SystemTrustVerifier *verifier = systemTrust();
    return verifier && verifier->isSelfSigned(certificate);
}

bool CertificateTrust::isException(const QString &host, const QByteArray &fingerprint) const
{
    return m_exceptions.contains(exceptionKey(host, fingerprint));
}

void CertificateTrust::addException(const QString &host, const QByteArray &fingerprint)
{
    m_exceptions.insert(exceptionKey(host, fingerprint));
}
