/*
 * Takes TLS connections, gathers each socket's bytes until a request head is complete, and writes
 * the response from the same call. New sockets arrive through pendingConnectionAvailable, and
 * answer() then runs on each readyRead. What must last between those calls is kept on the socket
 * itself, in the dynamic properties buffer and webSocket. The added responses, the body and the
 * one-answer flag are read anew for each request, so a change applies from the next one.
 */
#include "localhttpsserver.h"

#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

// Counted over the server's whole life, not per connection: m_requests is never cleared, so after
// 200 request lines nothing more is answered.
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
            ++m_connections;
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // Bytes that came in before readyRead was connected may raise no further signal, so
            // they are handled here.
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
    // QueryPeer asks the client for a certificate but goes on without one; VerifyNone does not
    // ask.
    configuration.setPeerVerifyMode(askForClientCertificate ? QSslSocket::QueryPeer
                                                            : QSslSocket::VerifyNone);
    setSslConfiguration(configuration);
    // Port 0 lets the system pick a free port, so url() is right only after this has succeeded.
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LocalHttpsServer::addResponse(const QByteArray &path, const QByteArray &contentType,
                                   const QByteArray &body, const QByteArray &headers)
{
    m_responses.insert(path, {contentType, body, headers});
}

void LocalHttpsServer::answer(QSslSocket *socket)
{
    // After a WebSocket handshake the bytes are frames, which must not be parsed as HTTP, so they
    // are read and dropped.
    if (socket->property("webSocket").toBool()) {
        socket->readAll();
        return;
    }
    // A head may arrive in pieces: "GET /a HT" is kept by one call and completed by the next.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0 && m_requests.size() < maxRequests) {
        const QByteArray head = buffer.left(end);
        const QByteArray line = head.left(head.indexOf("\r\n"));
        buffer.remove(0, end + 4);
        m_requests.append(line);
        if (!socket->peerCertificate().isNull())
            m_client = socket->peerCertificate();
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1"; the query stays in, so a response added for "/a"
        // does not match it.
        const QByteArray path = line.split(' ').value(1);
        QByteArray key;
        for (const QByteArray &header : head.split('\n')) {
            if (header.toLower().startsWith("sec-websocket-key:"))
                key = header.mid(header.indexOf(':') + 1).trimmed();
        }
        if (!key.isEmpty()) {
            const QByteArray accept =
                QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                         QCryptographicHash::Sha1)
                    .toBase64();
            socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                          "Connection: Upgrade\r\nSec-WebSocket-Accept: "
                          + accept + "\r\n\r\n");
            // One text frame, unmasked as a server's are.
            socket->write(QByteArray("\x81\x05hello", 7));
            socket->setProperty("webSocket", true);
            return;
        }
        Response response{"text/html; charset=utf-8", {}, {}};
        if (const auto found = m_responses.constFind(path); found != m_responses.cend())
            response = *found;
        else
            response.body = "<html><head><title>"
                + QString::fromLatin1(path).toHtmlEscaped().toUtf8() + "</title></head><body>"
                + m_body + "</body></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + response.contentType
                      + "\r\nCache-Control: no-store\r\n" + response.headers
                      + (m_oneAnswer ? "Connection: close\r\n" : "") + "Content-Length: "
                      + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body);
        // Closing still sends what was written; further requests already in the buffer are
        // dropped.
        if (m_oneAnswer) {
            socket->disconnectFromHost();
            return;
        }
    }
    socket->setProperty("buffer", buffer);
}
