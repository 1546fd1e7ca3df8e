#include "systemauthorities.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 maxStoreFile = 16 * 1024 * 1024;

QList<QSslCertificate> certificatesIn(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxStoreFile)
        return {};
    return QSslCertificate::fromPath(path, QSsl::Pem);
}

} // namespace

QList<QSslCertificate> SystemAuthorities::read()
{
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    const QString dir = qEnvironmentVariable("SSL_CERT_DIR");
    if (file.isEmpty() && dir.isEmpty())
        return certificatesIn(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    QList<QSslCertificate> found;
    if (!file.isEmpty())
        found = certificatesIn(file);
    for (const QString &folder : dir.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
        for (const QFileInfo &entry : entries)
            found += certificatesIn(entry.filePath());
    }
    return found;
}
