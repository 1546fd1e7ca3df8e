#pragma once

#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

// What a local page may reach. It shows its own images, styles and frames,
// as the engine's setting for local files allows, but no script of it reads
// a local file: fetch() and XMLHttpRequest of file: URLs are blocked, and a
// local page frames only pages of its own folder.
class LocalFilePolicy : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit LocalFilePolicy(QWebEnginePage *page);

    static bool allowsFrame(const QUrl &page, const QUrl &frame);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
