#include "webengineview.h"

#include "webpage.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <csignal>

namespace {

// A renderer that does not answer a trivial script within this time is hung.
constexpr int probeMs = 2000;
// The longest wait for a renderer that was told to end to be gone.
constexpr int endMs = 2000;
constexpr int noticeMs = 6000;

// Ends a renderer of the engine, and nothing else that may have its number.
void endRenderer(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (pid > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QtWebEngineProc"))
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace

WebEngineView::WebEngineView(QWebEngineProfile *profile, QWidget *parent, Handlers handlers)
    : QWebEngineView(parent)
    , m_handlers(std::move(handlers))
    , m_page(new WebPage(profile, this))
{
    setPage(m_page);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_handlers.loadFinished)
            m_handlers.loadFinished(ok);
    });
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, &WebEngineView::rendererHung);
    m_endTimer.setSingleShot(true);
    connect(&m_endTimer, &QTimer::timeout, this, &WebEngineView::goToPending);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &WebEngineView::rendererEnded);
    connect(m_page, &QWebEnginePage::renderProcessPidChanged, this, [this](qint64 pid) {
        if (pid > 0)
            m_rendererGone = false;
    });
    // A Home that closed the page's dialogs goes on once they have returned.
    connect(m_page, &WebPage::dialogsEnded, this, [this] {
        if (m_pending)
            QTimer::singleShot(0, this, &WebEngineView::probeRenderer);
    });

    connect(m_page, &WebPage::downloadDeclined, this, &WebEngineView::showDownloadNotice);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { m_notice->hide(); });

    connect(m_page, &QWebEnginePage::fullScreenRequested, this, &WebEngineView::handleFullScreen);
}

WebEngineView::~WebEngineView()
{
    if (m_page->dialogOpen()) {
        m_page->setParent(nullptr);
        m_page->deleteWhenDialogsEnd();
    }
}

void WebEngineView::load(const QUrl &url)
{
    goTo({url, QString()});
}

void WebEngineView::showHtml(const QString &html)
{
    goTo({QUrl(), html});
}

// Home goes to its page as soon as the page's renderer shows a sign of life;
// a renderer that gives none in time is ended, so that the home page loads in
// a fresh one. A page that waits on its dialog is first let go of it, and
// asks nothing more until the next load.
void WebEngineView::goTo(Destination destination)
{
    m_pending = std::move(destination);
    if (m_page->dialogOpen()) {
        m_page->silenceDialogs();
        m_page->closeDialogs();
        return;
    }
    probeRenderer();
}

void WebEngineView::probeRenderer()
{
    if (!m_pending || m_probing || m_endTimer.isActive() || m_page->dialogOpen())
        return;
    if (!rendererRunning()) {
        goToPending();
        return;
    }
    m_probing = true;
    const int probe = ++m_probe;
    // The page answers pending scripts when it is destroyed, which happens
    // after this view's own destructor has run: the token tells.
    const std::weak_ptr<const bool> alive = m_alive;
    WebEngineView *self = this;
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [alive, self, probe](const QVariant &) {
                              if (alive.expired() || self->m_probe != probe || !self->m_probing)
                                  return;
                              self->m_probing = false;
                              self->m_probeTimer.stop();
                              self->goToPending();
                          });
    m_probeTimer.start(probeMs);
}

void WebEngineView::goToPending()
{
    m_endTimer.stop();
    if (!m_pending)
        return;
    const Destination destination = *std::exchange(m_pending, std::nullopt);
    if (destination.url.isEmpty()) {
        m_page->expectProgramNavigation(QUrl(QStringLiteral("data:")));
        setHtml(destination.html);
    } else {
        m_page->expectProgramNavigation(destination.url);
        QWebEngineView::load(destination.url);
    }
}

bool WebEngineView::rendererRunning() const
{
    return !m_rendererGone && m_page->renderProcessPid() > 0;
}

void WebEngineView::rendererHung()
{
    m_probing = false;
    ++m_probe;
    // A page waiting on its own dialog is not hung.
    if (m_page->dialogOpen()) {
        m_page->silenceDialogs();
        m_page->closeDialogs();
        return;
    }
    endRenderer(m_page->renderProcessPid());
    m_endTimer.start(endMs);
}

void WebEngineView::rendererEnded()
{
    m_rendererGone = true;
    if (m_endTimer.isActive())
        goToPending();
}

void WebEngineView::showDownloadNotice(const QString &fileName)
{
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("downloadNotice"));
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setStyleSheet(QStringLiteral("background: #ffffe1; color: #000; "
                                               "border: 1px solid #888; padding: 4px 8px;"));
    }
    m_notice->setText(QStringLiteral("此浏览器不保存文件：%1").arg(fileName));
    placeNotice();
    m_notice->show();
    m_notice->raise();
    m_noticeTimer.start(noticeMs);
}

void WebEngineView::placeNotice()
{
    if (!m_notice)
        return;
    m_notice->setMaximumWidth(qMax(0, width() - 16));
    m_notice->adjustSize();
    m_notice->move(8, qMax(0, height() - m_notice->height() - 8));
}

void WebEngineView::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    placeNotice();
}

// In full screen the view leaves its pane for a window of its own, and goes
// back to the same place when the page, or Escape, ends it.
void WebEngineView::handleFullScreen(QWebEngineFullScreenRequest request)
{
    const bool inFullScreen = !m_paneWhileFullScreen.isNull();
    if (request.toggleOn() == inFullScreen || (!inFullScreen && !parentWidget())) {
        request.accept();
        return;
    }
    request.accept();
    if (!m_leaveFullScreen) {
        m_leaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_leaveFullScreen->setContext(Qt::WindowShortcut);
        connect(m_leaveFullScreen, &QShortcut::activated, this,
                [this] { m_page->triggerAction(QWebEnginePage::ExitFullScreen); });
    }
    if (request.toggleOn()) {
        m_paneWhileFullScreen = parentWidget();
        // The view out of its pane is no child of it: it goes with the pane.
        connect(m_paneWhileFullScreen, &QObject::destroyed, this, &QObject::deleteLater,
                Qt::UniqueConnection);
        setParent(nullptr);
        m_leaveFullScreen->setEnabled(true);
        showFullScreen();
        return;
    }
    QWidget *pane = m_paneWhileFullScreen;
    m_paneWhileFullScreen.clear();
    disconnect(pane, &QObject::destroyed, this, &QObject::deleteLater);
    m_leaveFullScreen->setEnabled(false);
    setParent(pane);
    if (pane->layout())
        pane->layout()->addWidget(this);
    show();
}
