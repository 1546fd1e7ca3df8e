#include "localhttpserver.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalHttpServer::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LocalHttpServer::addPage(const QByteArray &path, const QByteArray &body,
                              const QByteArray &contentType, const QByteArray &extraHeaders)
{
    m_pages.insert(path, {"Content-Type: " + contentType + "\r\n" + extraHeaders, body, false});
}

void LocalHttpServer::holdPath(const QByteArray &path)
{
    m_pages.insert(path, {{}, {}, true});
}

void LocalHttpServer::answer(QTcpSocket *socket)
{
    if (socket->property("answered").toBool() || !socket->canReadLine())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> request = socket->readLine().split(' ');
    QByteArray path = request.value(1);
    path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    const auto page = m_pages.constFind(path);
    if (page != m_pages.cend() && page->held)
        return;
    QByteArray reply;
    if (page == m_pages.cend()) {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        reply = "HTTP/1.1 200 OK\r\n" + page->headers
            + "Content-Length: " + QByteArray::number(page->body.size())
            + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page->body;
    }
    socket->write(reply);
    socket->disconnectFromHost();
}
