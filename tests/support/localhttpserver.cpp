/*
 * Answers requests from a table of pages keyed by path, one request per connection. Each accepted
 * socket feeds answer(), which gathers the request head in a socket property until it is complete,
 * counts the request and picks a reply. Fill the table in order: addPage() and holdPath() replace
 * the whole entry, so requireSignIn() has to come after addPage() or its credentials are lost.
 */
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
    // Port 0 lets the system pick a free port, so url() is right only after this has succeeded.
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LocalHttpServer::addPage(const QByteArray &path, const QByteArray &body,
                              const QByteArray &contentType, const QByteArray &extraHeaders)
{
    // Each line of extraHeaders must end in CRLF, since Content-Length is appended straight after
    // it.
    m_pages.insert(path, {"Content-Type: " + contentType + "\r\n" + extraHeaders, body, false, {}});
}

void LocalHttpServer::holdPath(const QByteArray &path)
{
    m_pages.insert(path, {{}, {}, true, {}});
}

void LocalHttpServer::requireSignIn(const QByteArray &path, const QByteArray &user,
                                    const QByteArray &password)
{
    // User a with password b is stored as Basic YTpi, the exact value the header must carry.
    m_pages[path].credentials = "Basic " + (user + ':' + password).toBase64();
}

// A request is answered once its head is in, at most 64 KiB of it.
void LocalHttpServer::answer(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") && head.size() < 65536)
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> request = lines.value(0).split(' ');
    QByteArray path = request.value(1);
    // Pages are looked up without the query: /a?x=1 counts as /a.
    path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    QByteArray credentials;
    for (const QByteArray &line : lines) {
        // The header name with its colon is 14 characters; trimming also drops the CR that
        // splitting at LF leaves.
        if (line.toLower().startsWith("authorization:"))
            credentials = line.mid(14).trimmed();
    }
    // Counted before the held check, so a held path still shows its requests.
    ++m_requests[path];
    const auto page = m_pages.constFind(path);
    if (page != m_pages.cend() && page->held)
        return;
    const bool signedIn =
        page != m_pages.cend() && !page->credentials.isEmpty() && credentials == page->credentials;
    m_signedIn[path] += signedIn ? 1 : 0;
    QByteArray reply;
    if (page != m_pages.cend() && !page->credentials.isEmpty() && !signedIn) {
        reply = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Quorvil\"\r\n"
                "Content-Type: text/html\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (page == m_pages.cend()) {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        reply = "HTTP/1.1 200 OK\r\n" + page->headers
            + "Content-Length: " + QByteArray::number(page->body.size())
            + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page->body;
    }
    socket->write(reply);
    // Closes only after the pending reply has been written.
    socket->disconnectFromHost();
}
