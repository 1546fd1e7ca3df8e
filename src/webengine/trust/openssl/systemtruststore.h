#pragma once

#include "webengine/trust/systemtrust/systemtrustverifier.h"

#include <QByteArrayList>
#include <QObject>

// The certificate authorities the operating system trusts, as Debian keeps
// them with update-ca-certificates: the bundle /etc/ssl/certs/ca-certificates.crt.
// OpenSSL's own variables point elsewhere: SSL_CERT_FILE names a bundle and
// SSL_CERT_DIR a folder of certificates; when either is set, only they are
// read. The store is read once, at the first certificate it is asked about.
class SystemTrustStore : public QObject, public SystemTrustVerifier
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SystemTrustVerifier_iid)
    Q_INTERFACES(SystemTrustVerifier)

public:
    Verdict verify(const QList<QSslCertificate> &chain, const QString &host) override;
    bool isSelfSigned(const QSslCertificate &certificate) override;

private:
    void load();

    bool m_loaded = false;
    QByteArrayList m_authorities; // DER
};
