#include "systemtruststore.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

template<typename T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using ContextPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

void freeChain(STACK_OF(X509) * chain)
{
    sk_X509_pop_free(chain, X509_free);
}
using ChainPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeChain>>;

X509Ptr fromDer(const QByteArray &der)
{
    const auto *data = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &data, der.size()));
}

constexpr qint64 maxStoreFile = 16 * 1024 * 1024;

QList<QSslCertificate> certificatesIn(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxStoreFile)
        return {};
    return QSslCertificate::fromPath(path, QSsl::Pem);
}

SystemTrustStore::Verdict verdictOf(int error)
{
    switch (error) {
    case X509_V_OK:
        return SystemTrustStore::Trusted;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return SystemTrustStore::UnknownIssuer;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return SystemTrustStore::Expired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return SystemTrustStore::NotYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return SystemTrustStore::NameMismatch;
    case X509_V_ERR_CA_KEY_TOO_SMALL:
    case X509_V_ERR_EE_KEY_TOO_SMALL:
    case X509_V_ERR_CA_MD_TOO_WEAK:
        return SystemTrustStore::Weak;
    default:
        return SystemTrustStore::Untrusted;
    }
}

} // namespace

bool SystemTrustStore::isSelfSigned(const QSslCertificate &certificate)
{
    X509Ptr x = fromDer(certificate.toDer());
    if (!x || X509_NAME_cmp(X509_get_subject_name(x.get()), X509_get_issuer_name(x.get())) != 0)
        return false;
    EVP_PKEY *key = X509_get0_pubkey(x.get());
    return key && X509_verify(x.get(), key) == 1;
}

void SystemTrustStore::load()
{
    m_loaded = true;
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    const QString dir = qEnvironmentVariable("SSL_CERT_DIR");
    QList<QSslCertificate> found;
    if (file.isEmpty() && dir.isEmpty()) {
        found = certificatesIn(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    } else {
        if (!file.isEmpty())
            found = certificatesIn(file);
        // OpenSSL reads a list of folders, separated by colons.
        for (const QString &folder : dir.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
            for (const QFileInfo &entry : entries)
                found += certificatesIn(entry.filePath());
        }
    }
    for (const QSslCertificate &certificate : std::as_const(found))
        m_authorities.append(certificate.toDer());
}

SystemTrustStore::Verdict SystemTrustStore::verify(const QList<QSslCertificate> &chain,
                                                   const QString &host)
{
    if (!m_loaded)
        load();
    if (chain.isEmpty() || host.isEmpty())
        return Untrusted;
    StorePtr store(X509_STORE_new());
    for (const QByteArray &der : std::as_const(m_authorities)) {
        if (X509Ptr authority = fromDer(der))
            X509_STORE_add_cert(store.get(), authority.get());
    }
    X509Ptr leaf = fromDer(chain.first().toDer());
    ChainPtr intermediates(sk_X509_new_null());
    if (!store || !leaf || !intermediates)
        return Untrusted;
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (X509Ptr certificate = fromDer(chain.at(i).toDer());
            certificate && sk_X509_push(intermediates.get(), certificate.get()))
            certificate.release();
    }
    ContextPtr context(X509_STORE_CTX_new());
    if (!context
        || !X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()))
        return Untrusted;
    X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    // 112 bits at least: no RSA key under 2048 bits, no SHA-1 signature.
    X509_VERIFY_PARAM_set_auth_level(param, 2);
    // The name is only ever taken from the certificate's alternative names,
    // as browsers do, never from its common name.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
    const QHostAddress address(host);
    const QByteArray name = address.isNull() ? QUrl::toAce(host) : host.toLatin1();
    const bool named = address.isNull()
        ? X509_VERIFY_PARAM_set1_host(param, name.constData(), size_t(name.size()))
        : X509_VERIFY_PARAM_set1_ip_asc(param, name.constData());
    if (!named)
        return Untrusted;
    if (X509_verify_cert(context.get()) == 1)
        return Trusted;
    return verdictOf(X509_STORE_CTX_get_error(context.get()));
}
