#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QUrl>

// A small HTTP server on 127.0.0.1 only, for pages a test serves to the
// engine. A path with no page is answered 404; a held path is never answered.
class LocalHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    bool start();
    QUrl url(const QString &path) const;

    void addPage(const QByteArray &path, const QByteArray &body,
                 const QByteArray &contentType = "text/html; charset=utf-8",
                 const QByteArray &extraHeaders = {});
    void holdPath(const QByteArray &path);
    // The page at path asks for this name and password (Basic) first.
    void requireSignIn(const QByteArray &path, const QByteArray &user, const QByteArray &password);
    // The requests for path, and how many of them were signed in.
    int requestsFor(const QByteArray &path) const { return m_requests.value(path); }
    int signedInRequestsFor(const QByteArray &path) const { return m_signedIn.value(path); }

private:
    struct Page
    {
        QByteArray headers;
        QByteArray body;
        bool held = false;
        QByteArray credentials;
    };

    void answer(QTcpSocket *socket);

    QHash<QByteArray, Page> m_pages;
    QHash<QByteArray, int> m_requests;
    QHash<QByteArray, int> m_signedIn;
};
