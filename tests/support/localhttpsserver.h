#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QUrl>

// An HTTPS server on 127.0.0.1 only that answers every request with one
// page, whose title is the path asked for, or with the response added for
// its path. A WebSocket handshake is taken, and the socket says "hello".
// It keeps the request lines it was sent and the client certificate it was
// shown, if any. A weak key or signature is served where OpenSSL's security
// level allows it (OPENSSL_CONF).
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
    // What path is answered with instead of the page.
    void addResponse(const QByteArray &path, const QByteArray &contentType, const QByteArray &body,
                     const QByteArray &headers = {});
    // Each connection ends after its first answer, as a server does whose
    // keep-alive ran out while the user read the page: every request after
    // it comes on a new connection, with a new handshake.
    void setOneAnswerPerConnection(bool one) { m_oneAnswer = one; }
    int connections() const { return m_connections; }

    QByteArrayList requests() const { return m_requests; }
    QSslCertificate clientCertificate() const { return m_client; }

private:
    void answer(QSslSocket *socket);

    QByteArrayList m_requests;
    QSslCertificate m_client;
    struct Response
    {
        QByteArray contentType;
        QByteArray body;
        QByteArray headers;
    };

    QByteArray m_body = "secure";
    QHash<QByteArray, Response> m_responses;
    bool m_oneAnswer = false;
    int m_connections = 0;
};
