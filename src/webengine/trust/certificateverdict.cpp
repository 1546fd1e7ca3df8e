#include "certificateverdict.h"

#include <QHash>
#include <QRegularExpression>
#include <QSslCertificateExtension>
#include <QSslKey>
#include <QStringList>

namespace {

const QString extendedKeyUsage = QStringLiteral("2.5.29.37");
const QString nameConstraints = QStringLiteral("2.5.29.30");

QString timeOf(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QStringLiteral("（未知）");
}

// The certificate as the user can find it: its place in the chain and its
// subject's common name, or its whole subject when it has none.
// Issued under its own name: a root, or a site's certificate made by itself.
bool selfIssued(const QSslCertificate &certificate)
{
    const QList<QByteArray> attributes = certificate.subjectInfoAttributes();
    if (attributes != certificate.issuerInfoAttributes())
        return false;
    for (const QByteArray &attribute : attributes) {
        if (certificate.subjectInfo(attribute) != certificate.issuerInfo(attribute))
            return false;
    }
    return true;
}

QString named(const QList<QSslCertificate> &chain, qsizetype index)
{
    const QSslCertificate &certificate = chain.at(index);
    QString role;
    if (index == 0)
        role = QStringLiteral("网站证书");
    else if (index == chain.size() - 1 && selfIssued(certificate))
        role = QStringLiteral("根证书");
    else
        role = QStringLiteral("中间证书");
    QString name = certificate.subjectInfo(QSslCertificate::CommonName).join(QStringLiteral(", "));
    if (name.isEmpty())
        name = certificate.subjectDisplayName();
    if (name.isEmpty())
        name = QStringLiteral("（无名称）");
    return role + QStringLiteral("“") + name + QStringLiteral("”");
}

QString issuerNameOf(const QSslCertificate &certificate)
{
    const QString name =
        certificate.issuerInfo(QSslCertificate::CommonName).join(QStringLiteral(", "));
    return name.isEmpty() ? certificate.issuerDisplayName() : name;
}

QSslCertificateExtension extension(const QSslCertificate &certificate, const QString &oid)
{
    const QList<QSslCertificateExtension> all = certificate.extensions();
    for (const QSslCertificateExtension &each : all) {
        if (each.oid() == oid)
            return each;
    }
    return QSslCertificateExtension();
}

// Keys and signatures the engine calls weak: RSA and DSA keys under 1024
// bits, a signature made with MD5 or SHA-1.
bool weakKey(const QSslCertificate &certificate)
{
    const QSslKey key = certificate.publicKey();
    return (key.algorithm() == QSsl::Rsa || key.algorithm() == QSsl::Dsa) && key.length() > 0
        && key.length() < 1024;
}

QString signatureOf(const QSslCertificate &certificate)
{
    const QString text = certificate.toText();
    const QLatin1String label("Signature Algorithm:");
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return QString();
    return text.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool weakSignature(const QSslCertificate &certificate)
{
    const QString algorithm = signatureOf(certificate).toLower();
    // sha1WithRSAEncryption, ecdsa-with-SHA1, md5WithRSAEncryption
    static const QRegularExpression weakDigest(
        QStringLiteral("(^|[^a-z0-9])(sha1|md5|md2)([^0-9]|$)"));
    return weakDigest.match(algorithm).hasMatch();
}

QString outOfTime(const QList<QSslCertificate> &chain, const QDateTime &now)
{
    QStringList faults;
    bool siteItself = false;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const QSslCertificate &certificate = chain.at(i);
        if (certificate.expiryDate().isValid() && certificate.expiryDate() < now)
            faults << QStringLiteral("%1已于 %2 过期。")
                          .arg(named(chain, i), timeOf(certificate.expiryDate()));
        else if (certificate.effectiveDate().isValid() && certificate.effectiveDate() > now)
            faults << QStringLiteral("%1要到 %2 才生效。")
                          .arg(named(chain, i), timeOf(certificate.effectiveDate()));
        else
            continue;
        siteItself = siteItself || i == 0;
    }
    if (faults.isEmpty())
        return QStringLiteral("此证书链中有证书不在有效期内。您计算机的日期和时间可能不正确。");
    // Only a fault of the site's own certificate may be the computer's clock.
    if (siteItself)
        faults << QStringLiteral("您计算机的日期和时间也可能不正确。");
    return faults.join(QString());
}

QString unknownAuthority(const QList<QSslCertificate> &chain)
{
    const QSslCertificate &last = chain.last();
    if (chain.size() == 1 && selfIssued(last))
        return QStringLiteral("%1是自签名证书：没有任何受信任的证书颁发机构为它担保。")
            .arg(named(chain, 0));
    if (selfIssued(last))
        return QStringLiteral("此证书的颁发者未知：%1不是您的系统信任的证书颁发机构。")
            .arg(named(chain, chain.size() - 1));
    return QStringLiteral("服务器没有发送颁发%1的证书“%2”，您的系统也不认识这个颁发机构。")
        .arg(named(chain, chain.size() - 1), issuerNameOf(last));
}

QString wrongName(const QList<QSslCertificate> &chain, const QString &host)
{
    const QSslCertificate &leaf = chain.first();
    const auto alternatives = leaf.subjectAlternativeNames();
    if (alternatives.isEmpty())
        return QStringLiteral("%1只在通用名称（CN）里写了网站的名称，没有“使用者可选名称”；"
                              "这种旧式证书不能证明 %2 的身份。")
            .arg(named(chain, 0), host);
    QStringList names;
    for (auto it = alternatives.cbegin(); it != alternatives.cend(); ++it)
        names << it.value();
    return QStringLiteral("此证书不是颁发给 %1 的：%2是颁发给 %3 的，与这个网站的名称不符。")
        .arg(host, named(chain, 0), names.join(QStringLiteral("、")));
}

QString outsideConstraints(const QList<QSslCertificate> &chain, const QString &host)
{
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (!extension(chain.at(i), nameConstraints).oid().isEmpty())
            return QStringLiteral("颁发机构%1无权为 %2 颁发证书：%3超出了它被允许的名称范围。")
                .arg(named(chain, i), host, named(chain, 0));
    }
    return QStringLiteral("颁发%1的机构无权为 %2 颁发证书。").arg(named(chain, 0), host);
}

// The engine names a fault of purpose or of name constraints only as an
// invalid certificate; the chain says which.
QString invalid(const QList<QSslCertificate> &chain, const QString &host)
{
    const QSslCertificateExtension uses = extension(chain.first(), extendedKeyUsage);
    const QStringList purposes = uses.value().toStringList();
    if (!uses.oid().isEmpty() && !purposes.contains(QLatin1String("TLS Web Server Authentication"))
        && !purposes.contains(QLatin1String("Any Extended Key Usage"))) {
        static const QHash<QString, QString> words{
            {QStringLiteral("TLS Web Client Authentication"), QStringLiteral("客户端身份验证")},
            {QStringLiteral("E-mail Protection"), QStringLiteral("电子邮件保护")},
            {QStringLiteral("Code Signing"), QStringLiteral("代码签名")},
            {QStringLiteral("Time Stamping"), QStringLiteral("时间戳")},
            {QStringLiteral("OCSP Signing"), QStringLiteral("OCSP 签名")}};
        QStringList named;
        for (const QString &purpose : purposes)
            named << words.value(purpose, purpose);
        return QStringLiteral("%1不是用来证明网站身份的：它只可用于%2。")
            .arg(::named(chain, 0), named.join(QStringLiteral("、")));
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (!extension(chain.at(i), nameConstraints).oid().isEmpty())
            return outsideConstraints(chain, host);
    }
    return QStringLiteral("%1无效，不能证明这个网站的身份。").arg(named(chain, 0));
}

QString weak(const QList<QSslCertificate> &chain, bool signature)
{
    QStringList faults;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const QSslCertificate &certificate = chain.at(i);
        // A root's own signature vouches for nothing.
        if (signature && weakSignature(certificate) && !(i > 0 && selfIssued(certificate)))
            faults << QStringLiteral("%1的签名算法 %2 过弱。")
                          .arg(named(chain, i), signatureOf(certificate));
        else if (!signature && weakKey(certificate))
            faults << QStringLiteral("%1的密钥只有 %2 位，过弱。")
                          .arg(named(chain, i))
                          .arg(certificate.publicKey().length());
    }
    if (faults.isEmpty())
        faults << (signature ? QStringLiteral("此证书链的签名算法过弱。")
                             : QStringLiteral("此证书链的密钥过弱。"));
    return faults.join(QString()) + QStringLiteral("它不能可靠地证明这个网站的身份。");
}

} // namespace

QString CertificateVerdict::describe(QWebEngineCertificateError::Type fault,
                                     const QList<QSslCertificate> &chain, const QString &host,
                                     const QDateTime &now)
{
    if (chain.isEmpty() || chain.first().isNull())
        return QStringLiteral("服务器没有出示证书，不能证明这个网站的身份。");
    switch (fault) {
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return unknownAuthority(chain);
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return wrongName(chain, host);
    case QWebEngineCertificateError::CertificateDateInvalid:
        return outOfTime(chain, now);
    case QWebEngineCertificateError::CertificateRevoked:
        return QStringLiteral("%1已被它的颁发机构吊销。").arg(named(chain, 0));
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
        return weak(chain, true);
    case QWebEngineCertificateError::CertificateWeakKey:
        return weak(chain, false);
    case QWebEngineCertificateError::CertificateNameConstraintViolation:
        return outsideConstraints(chain, host);
    case QWebEngineCertificateError::CertificateValidityTooLong:
        return QStringLiteral("%1的有效期过长。").arg(named(chain, 0));
    case QWebEngineCertificateError::CertificateInvalid:
        return invalid(chain, host);
    default:
        return QStringLiteral("%1无效，不能证明这个网站的身份。").arg(named(chain, 0));
    }
}
