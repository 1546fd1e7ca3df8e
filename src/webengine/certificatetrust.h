#pragma once

#include "systemtruststore.h"

#include <QObject>
#include <QSet>

class QWebEngineProfile;

// What the profile trusts besides the engine's own authorities, for all its
// pages: the authorities the system trusts, and the certificates the user
// chose to go on with for a host. Those choices are kept in memory only and
// last until the program ends.
class CertificateTrust : public QObject
{
    Q_OBJECT

public:
    explicit CertificateTrust(QWebEngineProfile *profile);

    static CertificateTrust *of(QWebEngineProfile *profile);

    SystemTrustStore::Verdict systemVerdict(const QList<QSslCertificate> &chain,
                                            const QString &host);
    bool isException(const QString &host, const QByteArray &fingerprint) const;
    void addException(const QString &host, const QByteArray &fingerprint);

private:
    SystemTrustStore m_system;
    QSet<QString> m_exceptions; // host and SHA-256 of the certificate
};
