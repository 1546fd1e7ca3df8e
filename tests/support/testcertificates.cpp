/*
 * Builds an X.509 certificate with OpenSSL and hands it back in Qt's types. make() creates the
 * key, fills in the fields, names the issuer, adds the extensions and signs last, because the
 * signature covers all that was set before it. PEM text in memory then carries certificate and key
 * over to Qt. An issuer made by an earlier call goes the other way, through DER and PEM, to sign
 * the new certificate.
 */
#include "testcertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

template<typename T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Returns a copy, since the bytes belong to the BIO and go when it is freed.
QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// The BIO reads pem in place, so pem must outlive it. A key that cannot be parsed gives null,
// which make() checks.
KeyPtr readKey(const QSslKey &key)
{
    const QByteArray pem = key.toPem();
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

X509Ptr readCertificate(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    // d2i_X509 moves the pointer it is given past what it read, hence a variable of its own.
    const auto *data = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &data, der.size()));
}

// The context tells OpenSSL whose keys to use: "hash" is worked out from the certificate's own
// key, "keyid" is taken from the issuer. For a self-signed certificate both are the same object.
bool addExtension(X509 *certificate, X509 *issuer, int nid, const QByteArray &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    if (!extension)
        return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not it was added; -1
    // appends it.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

} // namespace

TestCertificate TestCertificate::make(const Options &options, const TestCertificate *issuer)
{
    KeyPtr key(options.rsaBits > 0 ? EVP_RSA_gen(unsigned(options.rsaBits)) : EVP_EC_gen("P-256"));
    X509Ptr certificate(X509_new());
    if (!key || !certificate)
        return TestCertificate();
    X509 *x = certificate.get();
    // Versions count from zero: 2 means X.509 v3, the one that has extensions.
    X509_set_version(x, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit, as 0xff to 0x7f, keeps the serial within 127 bits, so its DER form
    // needs no extra leading byte.
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(x));
    BN_free(number);
    // Days become seconds from now: -1 gives -86400, a start one day ago. A negative validToDays
    // makes a certificate that has already expired.
    X509_gmtime_adj(X509_getm_notBefore(x), long(options.validFromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(x), long(options.validToDays) * 86400);
    X509_set_pubkey(x, key.get());
    X509_NAME *name = X509_get_subject_name(x);
    const QByteArray commonName = options.commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("Quorvil Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(commonName.constData()), -1,
                               -1, 0);

    X509Ptr issuerCertificate = issuer ? readCertificate(issuer->certificate) : nullptr;
    KeyPtr issuerKey = issuer ? readKey(issuer->key) : nullptr;
    if (issuer && (!issuerCertificate || !issuerKey))
        return TestCertificate();
    // A self-signed certificate is its own signer, so its subject must be complete before it is
    // copied as the issuer name.
    X509 *signer = issuer ? issuerCertificate.get() : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));

    QByteArrayList names;
    for (const QString &dns : options.dnsNames)
        names.append("DNS:" + dns.toLatin1());
    for (const QString &address : options.addresses)
        names.append("IP:" + address.toLatin1());
    // The chain stops at the first extension that fails, and ok then skips the rest.
    bool ok = addExtension(x, signer, NID_subject_key_identifier, "hash")
        && addExtension(x, signer, NID_basic_constraints,
                        options.authority ? "critical,CA:TRUE" : "critical,CA:FALSE")
        && addExtension(x, signer, NID_key_usage,
                        options.authority ? "critical,keyCertSign,cRLSign"
                                          : "critical,digitalSignature,keyEncipherment");
    // The issuer's key identifier is copied from its subject key identifier, which make() puts on
    // each certificate; "always" makes its absence an error.
    if (issuer)
        ok = ok && addExtension(x, signer, NID_authority_key_identifier, "keyid:always");
    if (!options.authority)
        ok = ok
            && addExtension(x, signer, NID_ext_key_usage,
                            options.client ? "clientAuth" : "serverAuth");
    if (!names.isEmpty())
        ok = ok && addExtension(x, signer, NID_subject_alt_name, names.join(','));
    if (!options.nameConstraints.isEmpty())
        ok = ok
            && addExtension(x, signer, NID_name_constraints, "critical," + options.nameConstraints);
    if (!ok
        || !X509_sign(x, issuer ? issuerKey.get() : key.get(),
                      options.sha1 ? EVP_sha1() : EVP_sha256()))
        return TestCertificate();

    BioPtr certificateText(BIO_new(BIO_s_mem()));
    BioPtr keyText(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_X509(certificateText.get(), x)
        || !PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                     nullptr))
        return TestCertificate();
    TestCertificate made;
    made.certificate = QSslCertificate(bioText(certificateText.get()), QSsl::Pem);
    made.key =
        QSslKey(bioText(keyText.get()), options.rsaBits > 0 ? QSsl::Rsa : QSsl::Ec, QSsl::Pem);
    return made;
}
