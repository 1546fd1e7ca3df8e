/*
 * Serves a generated page over TLS and logs what was asked, keeping connections open for further
 * requests. start() installs the certificate and key before it listens, so the first handshake
 * already uses them. Each encrypted socket then feeds answer(), which cuts complete request heads
 * from a buffer kept on the socket and replies to them in order.
 */
#include "localhttpsserver.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace {

// Requests past this count are neither logged nor answered; the limit covers the server's whole
// life, not one connection.
constexpr int maxRequests = 200;

} // namespace

LocalHttpsServer::LocalHttpsServer(QObject *parent)
    : QSslServer(parent)
{
    // The engine's client, not this server, judges the certificates here.
    connect(this, &QSslServer::sslErrors, this,
            [](QSslSocket *socket, const QList<QSslError> &) { socket->ignoreSslErrors(); });
    connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *next = nextPendingConnection()) {
            auto *socket = qobject_cast<QSslSocket *>(next);
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // Data may have arrived before readyRead was connected, and no signal would come again
            // for it.
            if (socket->bytesAvailable() > 0)
                answer(socket);
        }
    });
}

bool LocalHttpsServer::start(const QList<QSslCertificate> &chain, const QSslKey &key,
                             bool askForClientCertificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    // QueryPeer asks the client for a certificate but goes on without one.
    configuration.setPeerVerifyMode(askForClientCertificate ? QSslSocket::QueryPeer
                                                            : QSslSocket::VerifyNone);
    setSslConfiguration(configuration);
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LocalHttpsServer::answer(QSslSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0 && m_requests.size() < maxRequests) {
        const QByteArray line = buffer.left(buffer.indexOf("\r\n"));
        // Drops the head with its blank line; what follows is taken as the next request, so
        // requests must come without a body.
        buffer.remove(0, end + 4);
        m_requests.append(line);
        if (!socket->peerCertificate().isNull())
            m_client = socket->peerCertificate();
        const QByteArray path = line.split(' ').value(1);
        const QByteArray body = "<html><head><title>"
            + QString::fromLatin1(path).toHtmlEscaped().toUtf8() + "</title></head><body>" + m_body
            + "</body></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                      "Cache-Control: no-store\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    // An unfinished head waits here for the next readyRead.
    socket->setProperty("buffer", buffer);
}
