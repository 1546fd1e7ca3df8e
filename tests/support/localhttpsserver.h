#pragma once

#include <QByteArrayList>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QUrl>

// An HTTPS server on 127.0.0.1 only that answers every request with one
// page, whose title is the path asked for. It keeps the request lines it
// was sent and the client certificate it was shown, if any.
class LocalHttpsServer : public QSslServer
{
    Q_OBJECT

public:
    explicit LocalHttpsServer(QObject *parent = nullptr);

    // The server's certificate, then the chain up to (but not with) its root.
    bool start(const QList<QSslCertificate> &chain, const QSslKey &key,
               bool askForClientCertificate = false);
    QUrl url(const QString &path) const;
    // Markup added to the page's body.
    void setBody(const QByteArray &body) { m_body = body; }

    QByteArrayList requests() const { return m_requests; }
    QSslCertificate clientCertificate() const { return m_client; }

private:
    void answer(QSslSocket *socket);

    QByteArrayList m_requests;
    QSslCertificate m_client;
    QByteArray m_body = "secure";
};
