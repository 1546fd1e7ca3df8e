#pragma once

#include <QObject>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

class BrowserPage;

// Makes sure a page's renderer answers when the program sends the page
// somewhere: the page is sent at once and its renderer probed meanwhile; a
// renderer that gives no sign of life in time is ended, and the page sent
// again, so that it loads in a fresh one. A page that waits on its dialog is
// first let go of it, and sent on once its renderer answers.
//
// The view owns it as a member, not as a child: the page answers pending
// scripts when it is destroyed, which happens after the view's own
// destructor has run, and by then the watchdog must be gone.
class HungPageWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit HungPageWatchdog(BrowserPage *page);

    // Emits ready() when the page can be sent on: at once when no dialog
    // holds it, and again if its renderer had to be ended. A second request
    // before the first ready() is the same one.
    void request();

    BrowserPage *page() const { return m_page; }

signals:
    void ready();
    // The page's renderer died, not by the watchdog's hand, and no request
    // is about to send the page elsewhere.
    void rendererDied(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

private:
    void probe();
    void stopWatching();
    void watchEnded();
    bool rendererRunning() const;
    void hung();
    void ended(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void finish();
    void releaseDialogs();

    BrowserPage *m_page;
    const std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    QTimer m_probeTimer;
    QTimer m_endTimer;
    int m_probe = 0;
    bool m_requested = false;
    bool m_probing = false;
    // The page was sent on and its renderer is still being probed.
    bool m_watching = false;
    bool m_rendererGone = false;
};
