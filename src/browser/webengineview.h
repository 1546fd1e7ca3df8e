/*
 * Shows a pane's web page and reaches a new destination even when the renderer hangs. load() and
 * showHtml() both store a pending destination, close open dialogs, then probe the renderer with a
 * trivial script. An answer starts the navigation; two seconds of silence end the renderer, and
 * the navigation follows its end or a second timeout.
 */
#pragma once

#include "engineview.h"

#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <memory>
#include <optional>

class QLabel;
class QShortcut;
class QWebEngineFullScreenRequest;
class QWebEngineProfile;
class WebPage;

class WebEngineView : public QWebEngineView, public EngineView
{
    Q_OBJECT

public:
    WebEngineView(QWebEngineProfile *profile, QWidget *parent, Handlers handlers);
    ~WebEngineView() override;

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override;
    void showHtml(const QString &html) override;
    QUrl url() const override { return QWebEngineView::url(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the pane is sent: a URL, or a page of the program's own text.
    struct Destination
    {
        QUrl url;
        QString html;
    };

    void goTo(Destination destination);
    void probeRenderer();
    void goToPending();
    bool rendererRunning() const;
    void rendererHung();
    void rendererEnded();
    void showDownloadNotice(const QString &fileName);
    void placeNotice();
    void handleFullScreen(QWebEngineFullScreenRequest request);

    Handlers m_handlers;
    const std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    WebPage *m_page = nullptr;

    std::optional<Destination> m_pending;
    QTimer m_probeTimer;
    QTimer m_endTimer;
    // Raised for each probe and again on timeout, so a late answer to probe 1 finds 2 here and is
    // ignored.
    int m_probe = 0;
    bool m_probing = false;
    bool m_rendererGone = false;

    QLabel *m_notice = nullptr;
    QTimer m_noticeTimer;

    QShortcut *m_leaveFullScreen = nullptr;
    // Set only while the view is out of its pane, so it doubles as the full-screen flag.
    QPointer<QWidget> m_paneWhileFullScreen;
};
