#include "certificatetrust.h"

#include <QWebEngineProfile>

namespace {

QString exceptionKey(const QString &host, const QByteArray &fingerprint)
{
    // Host names ignore case, so "Example.org" and "example.org" share one key. The space cannot
    // occur in a host name and keeps the two parts apart.
    return host.toLower() + QLatin1Char(' ') + QString::fromLatin1(fingerprint.toHex());
}

} // namespace

CertificateTrust::CertificateTrust(QWebEngineProfile *profile)
    : QObject(profile)
{
    // of() searches for this very name among the profile's direct children; the two must stay the
    // same.
    setObjectName(QStringLiteral("certificateTrust"));
}

CertificateTrust *CertificateTrust::of(QWebEngineProfile *profile)
{
    return profile->findChild<CertificateTrust *>(QStringLiteral("certificateTrust"),
                                                  Qt::FindDirectChildrenOnly);
}

SystemTrustStore::Verdict CertificateTrust::systemVerdict(const QList<QSslCertificate> &chain,
                                                          const QString &host)
{
    return m_system.verify(chain, host);
}

bool CertificateTrust::isException(const QString &host, const QByteArray &fingerprint) const
{
    return m_exceptions.contains(exceptionKey(host, fingerprint));
}

void CertificateTrust::addException(const QString &host, const QByteArray &fingerprint)
{
    m_exceptions.insert(exceptionKey(host, fingerprint));
}
