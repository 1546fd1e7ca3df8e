#pragma once

#include "webengine/trust/systemtrust/systemtrustverifier.h"

#include <QObject>
#include <QSet>

class QWebEngineProfile;

// What the profile trusts besides the engine's own authorities, for all its
// pages: the authorities the system trusts, and the certificates the user
// chose to go on with for a host. Those choices are kept in memory only and
// last until the program ends. The system's authorities are checked by a
// plugin of the engine's, loaded at the first certificate that needs it.
class CertificateTrust : public QObject
{
    Q_OBJECT

public:
    explicit CertificateTrust(QWebEngineProfile *profile);

    static CertificateTrust *of(QWebEngineProfile *profile);

    SystemTrustVerifier::Verdict systemVerdict(const QList<QSslCertificate> &chain,
                                               const QString &host);
    static bool isSelfSigned(const QSslCertificate &certificate);
    bool isException(const QString &host, const QByteArray &fingerprint) const;
    void addException(const QString &host, const QByteArray &fingerprint);

private:
    QSet<QString> m_exceptions; // host and SHA-256 of the certificate
};
