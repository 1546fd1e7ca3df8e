#include "certificatetrust.h"

#include <QWebEngineProfile>

namespace {

QString exceptionKey(const QString &host, const QByteArray &fingerprint)
{
    return host.toLower() + QLatin1Char(' ') + QString::fromLatin1(fingerprint.toHex());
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

bool CertificateTrust::isException(const QString &host, const QByteArray &fingerprint) const
{
    return m_exceptions.contains(exceptionKey(host, fingerprint));
}

void CertificateTrust::addException(const Exception &exception)
{
    const QByteArray fingerprint = exception.chain.value(0).digest(QCryptographicHash::Sha256);
    m_exceptions.insert(exceptionKey(exception.host, fingerprint), exception);
}

std::optional<CertificateTrust::Exception> CertificateTrust::exceptionFor(const QString &host) const
{
    for (const Exception &exception : m_exceptions) {
        if (exception.host.compare(host, Qt::CaseInsensitive) == 0)
            return exception;
    }
    return std::nullopt;
}
