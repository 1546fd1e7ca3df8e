#include "hungpagewatchdog.h"

#include "browserpage.h"
#include "dialogpolicy.h"

#include <QFile>
#include <QWebEngineScript>

#include <csignal>

namespace {

// A renderer that does not answer a trivial script within this time is hung.
constexpr int probeMs = 2000;
// The longest wait for a renderer that was told to end to be gone.
constexpr int endMs = 2000;

// Ends a renderer of the engine, and nothing else that may have its number.
void endRenderer(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (pid > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QtWebEngineProc"))
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace

HungPageWatchdog::HungPageWatchdog(BrowserPage *page)
    : m_page(page)
{
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, &HungPageWatchdog::hung);
    m_endTimer.setSingleShot(true);
    connect(&m_endTimer, &QTimer::timeout, this, &HungPageWatchdog::finish);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &HungPageWatchdog::ended);
    connect(page, &QWebEnginePage::renderProcessPidChanged, this, [this](qint64 pid) {
        if (pid > 0)
            m_rendererGone = false;
        // The page went on in another renderer, which the probe cannot reach.
        if (m_watching)
            watchEnded();
    });
    // A page that loaded has a renderer that works; a load that failed tells
    // nothing, since the browser ends a load that the page was taken from.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && m_watching)
            watchEnded();
    });
    // A request that closed the page's dialogs goes on once they have returned.
    connect(page, &BrowserPage::dialogsEnded, this, [this] {
        if (m_requested)
            QTimer::singleShot(0, this, &HungPageWatchdog::probe);
    });
}

// A page without a dialog is sent on at once while its renderer is probed.
// This order is safe: a renderer that works answers the probe, or commits
// the new page or finishes loading it, and nothing more happens; a hung one
// cannot commit the page it was sent, so when it gives no answer in time it
// is ended and the page is sent again, into a fresh renderer. A dialog that
// the page opens meanwhile (its leave prompt) is an answer too, and is left
// to the user.
void HungPageWatchdog::request()
{
    m_requested = true;
    if (m_page->dialogs()->open()) {
        releaseDialogs();
        return;
    }
    if (m_endTimer.isActive() || (m_probing && !m_watching))
        return;
    if (rendererRunning() && !m_probing) {
        m_watching = true;
        probe();
    }
    finish();
}

void HungPageWatchdog::stopWatching()
{
    m_watching = false;
    m_probing = false;
    ++m_probe;
    m_probeTimer.stop();
}

// A request made while the probe was out, one that let the page's dialogs
// go, goes on with a probe of its own.
void HungPageWatchdog::watchEnded()
{
    stopWatching();
    if (m_requested)
        QTimer::singleShot(0, this, &HungPageWatchdog::probe);
}

void HungPageWatchdog::releaseDialogs()
{
    m_page->dialogs()->silence();
    m_page->dialogs()->closeAll();
}

void HungPageWatchdog::probe()
{
    if ((!m_requested && !m_watching) || m_probing || m_endTimer.isActive()
        || m_page->dialogs()->open())
        return;
    if (!rendererRunning()) {
        finish();
        return;
    }
    m_probing = true;
    const int probe = ++m_probe;
    const std::weak_ptr<const bool> alive = m_alive;
    HungPageWatchdog *self = this;
    // In the page's own world, which is there already: a world of the
    // program's own is built in the renderer for every page it first runs
    // in, and building it held up the page that Home sent meanwhile by a
    // tenth. Evaluating a constant leaves nothing a page can see, and a page
    // whose scripts are off answers too.
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::MainWorld,
                          [alive, self, probe](const QVariant &) {
                              if (alive.expired() || self->m_probe != probe || !self->m_probing)
                                  return;
                              self->stopWatching();
                              self->finish();
                          });
    m_probeTimer.start(probeMs);
}

bool HungPageWatchdog::rendererRunning() const
{
    return !m_rendererGone && m_page->renderProcessPid() > 0;
}

void HungPageWatchdog::hung()
{
    const bool watching = std::exchange(m_watching, false);
    m_probing = false;
    ++m_probe;
    // A page waiting on its own dialog is not hung. The one it was sent on
    // to has opened its dialog itself, and the user answers it.
    if (m_page->dialogs()->open()) {
        if (!watching)
            releaseDialogs();
        return;
    }
    // The page that was sent on is sent again once the renderer is gone.
    if (watching)
        m_requested = true;
    endRenderer(m_page->renderProcessPid());
    m_endTimer.start(endMs);
}

void HungPageWatchdog::ended(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    m_rendererGone = true;
    if (m_watching)
        watchEnded();
    if (m_endTimer.isActive())
        finish();
    else if (!m_requested)
        emit rendererDied(status, exitCode);
}

void HungPageWatchdog::finish()
{
    m_endTimer.stop();
    if (!std::exchange(m_requested, false))
        return;
    emit ready();
}
