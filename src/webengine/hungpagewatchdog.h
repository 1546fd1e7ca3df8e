#pragma once

#include <QObject>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

class WebPage;

// Makes sure a page's renderer answers before the program sends the page
// somewhere: a renderer that shows a sign of life goes on at once, one that
// gives none in time is ended, so that the next page loads in a fresh one. A
// page that waits on its dialog is first let go of it, and asks nothing more
// until its next load.
//
// The view owns it as a member, not as a child: the page answers pending
// scripts when it is destroyed, which happens after the view's own
// destructor has run, and by then the watchdog must be gone.
class HungPageWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit HungPageWatchdog(WebPage *page);

    // Emits ready() once, when the page can be sent on. A second request
    // before then is the same one.
    void request();

signals:
    void ready();
    // The page's renderer died, not by the watchdog's hand, and no request
    // is about to send the page elsewhere.
    void rendererDied(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

private:
    void probe();
    bool rendererRunning() const;
    void hung();
    void ended(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void finish();
    void releaseDialogs();

    WebPage *m_page;
    const std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    QTimer m_probeTimer;
    QTimer m_endTimer;
    int m_probe = 0;
    bool m_requested = false;
    bool m_probing = false;
    bool m_rendererGone = false;
};
