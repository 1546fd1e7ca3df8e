#pragma once

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QWebEngineCertificateError>

// What is wrong with a server's certificates, in plain words, for the
// warning page. The engine's verifier has judged the chain and names one
// fault; this says which certificate of the chain it concerns, the site's
// own, an intermediate or the root, by its subject, with its dates where
// the fault is time. It never judges the chain again: a fault the engine
// did not name is not found here.
namespace CertificateVerdict {

QString describe(QWebEngineCertificateError::Type fault, const QList<QSslCertificate> &chain,
                 const QString &host, const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace CertificateVerdict
