/*
 * Gathers certificate authorities from PEM files and returns them as one list of DER blobs. read()
 * picks the paths, from the environment or the fixed bundle, and certificatesIn() cuts each file
 * into certificates by plain text search. Nothing is kept between calls, so each one reads the
 * disk again.
 */
#include "systemauthorities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 maxStoreFile = 16 * 1024 * 1024;

QByteArrayList certificatesIn(const QString &path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > maxStoreFile || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(maxStoreFile);
    const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    const QByteArray end = "-----END CERTIFICATE-----";
    QByteArrayList found;
    for (qsizetype at = text.indexOf(begin); at >= 0; at = text.indexOf(begin, at)) {
        at += begin.size();
        const qsizetype stop = text.indexOf(end, at);
        if (stop < 0)
            break;
        // The default decoding skips characters outside the Base64 alphabet, so the line breaks
        // within a block need no stripping.
        const auto der = QByteArray::fromBase64Encoding(text.mid(at, stop - at));
        if (der && !der.decoded.isEmpty())
            found.append(der.decoded);
        at = stop + end.size();
    }
    return found;
}

} // namespace

QByteArrayList SystemAuthorities::read()
{
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    const QString dir = qEnvironmentVariable("SSL_CERT_DIR");
    if (file.isEmpty() && dir.isEmpty())
        return certificatesIn(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    QByteArrayList found;
    if (!file.isEmpty())
        found = certificatesIn(file);
    // With only SSL_CERT_FILE set, dir splits into nothing and the loop does not run.
    for (const QString &folder : dir.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
        for (const QFileInfo &entry : entries)
            found += certificatesIn(entry.filePath());
    }
    return found;
}
