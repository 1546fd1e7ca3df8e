#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QWebEngineCertificateError>

#include <optional>

class QWebEngineProfile;

// The certificates the user chose to go on with, for a host, for all the
// profile's pages. Those choices are kept in memory only and last until the
// program ends. Each keeps the chain and the fault it was made for, so that
// a host the policy no longer lets through is warned of again.
class CertificateTrust : public QObject
{
    Q_OBJECT

public:
    struct Exception
    {
        QString host;
        QList<QSslCertificate> chain;
        QWebEngineCertificateError::Type fault;
    };

    explicit CertificateTrust(QWebEngineProfile *profile);

    static CertificateTrust *of(QWebEngineProfile *profile);

    // The exception for this host and this certificate (its SHA-256).
    bool isException(const QString &host, const QByteArray &fingerprint) const;
    void addException(const Exception &exception);
    // The exception the user made for host, with any certificate.
    std::optional<Exception> exceptionFor(const QString &host) const;

private:
    QHash<QString, Exception> m_exceptions; // by host and SHA-256 of the certificate
};
