#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QtPlugin>

// Checks a server's certificates against the authorities the operating
// system trusts, for a certificate the engine itself does not know.
class SystemTrustVerifier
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

    virtual ~SystemTrustVerifier() = default;

    // Whether the server's chain, its own certificate first, verifies for
    // host (a name or an address) at this moment.
    virtual Verdict verify(const QList<QSslCertificate> &chain, const QString &host) = 0;

    // Signed with its own key, under its own name.
    virtual bool isSelfSigned(const QSslCertificate &certificate) = 0;
};

#define SystemTrustVerifier_iid "org.example.quorvil.SystemTrustVerifier/1"
Q_DECLARE_INTERFACE(SystemTrustVerifier, SystemTrustVerifier_iid)
