#pragma once

#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

// What a local page may reach. It loads local files (images, styles,
// scripts, frames, media) from its own folder and below only, and no script
// of it reads a local file: fetch() and XMLHttpRequest of file: URLs are
// blocked, and so is every other local file a page asks for; a local page
// frames only pages of its own folder and below.
class LocalFilePolicy : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit LocalFilePolicy(QWebEnginePage *page);

    static bool allowsFrame(const QUrl &page, const QUrl &frame);
    // Whether the local file lies in the folder of the local page, or below.
    static bool inFolderOf(const QUrl &page, const QUrl &file);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

signals:
    // The page's own request, as it goes out; the page has one interceptor,
    // this one, so it tells of it.
    void mainFrameRequested(const QUrl &url, const QByteArray &method);
};
