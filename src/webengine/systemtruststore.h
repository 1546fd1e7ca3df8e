#pragma once

#include <QByteArrayList>
#include <QList>
#include <QSslCertificate>
#include <QString>

// The certificate authorities the operating system trusts, as Debian keeps
// them with update-ca-certificates: the bundle /etc/ssl/certs/ca-certificates.crt.
// OpenSSL's own variables point elsewhere: SSL_CERT_FILE names a bundle and
// SSL_CERT_DIR a folder of certificates; when either is set, only they are
// read. The store is read once, at the first certificate it is asked about.
class SystemTrustStore
{
public:
    enum Verdict {
        Trusted,
        UnknownIssuer,
        Expired,
        NotYetValid,
        NameMismatch,
        Weak,
        Untrusted, // any other fault of the chain
    };

    // Whether the server's chain, its own certificate first, verifies for
    // host (a name or an address) at this moment against the system's
    // authorities.
    Verdict verify(const QList<QSslCertificate> &chain, const QString &host);

    // Signed with its own key, under its own name.
    static bool isSelfSigned(const QSslCertificate &certificate);

private:
    void load();

    bool m_loaded = false;
    QByteArrayList m_authorities; // DER
};
