#include "webengineview.h"

#include "webengine/downloads/downloadnotice.h"
#include "webengine/downloads/downloadsaver.h"
#include "webengine/printing/printpolicy.h"
#include "webengine/rules/dialogpolicy.h"
#include "webengine/rules/hungpagewatchdog.h"
#include "webengine/rules/navigationpolicy.h"
#include "webengine/rules/rendererdeathnotice.h"
#include "webengine/view/contextmenu.h"
#include "webengine/view/findbar.h"
#include "webengine/view/linkstatus.h"
#include "webengine/view/loadprogress.h"
#include "webengine/view/pagekeys.h"
#include "webengine/view/pagezoom.h"
#include "webengine/view/viewframe.h"
#include "webengine/windows/fullscreenpolicy.h"
#include "webengine/windows/popuppolicy.h"
#include "webpage.h"

WebEngineView::WebEngineView(QWebEngineProfile *profile, EngineSettingsSource settings,
                             QWidget *parent, Handlers handlers)
    : QWebEngineView(new ViewFrame(parent))
    , m_frame(static_cast<ViewFrame *>(parentWidget()))
    , m_handlers(std::move(handlers))
    , m_page(new WebPage(profile, std::move(settings), this))
    , m_watchdog(std::make_unique<HungPageWatchdog>(m_page))
{
    setPage(m_page);
    m_frame->setView(this);
    new FullScreenPolicy(this);
    new RendererDeathNotice(m_watchdog.get(), this, this);
    new PrintPolicy(this);
    new DownloadSaver(m_page, this, m_frame);
    new PopupPolicy(this, m_frame, [](QWebEngineProfile *profile, EngineSettingsSource settings) {
        return new WebEngineView(profile, std::move(settings), nullptr, Handlers());
    });
    new LoadProgress(this);
    new LinkStatus(this);
    new ContextMenu(this);
    new PageKeys(m_frame, {this, [this] { return findBar(); }, new PageZoom(this)});
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_handlers.loadFinished)
            m_handlers.loadFinished(ok);
    });
    connect(m_watchdog.get(), &HungPageWatchdog::ready, this, &WebEngineView::goToPending);
    connect(m_page, &WebPage::downloadDeclined, this, &WebEngineView::showDownloadNotice);
}

WebEngineView::~WebEngineView()
{
    m_watchdog.reset();
    if (m_page->dialogs()->open()) {
        m_page->setParent(nullptr);
        m_page->deleteWhenDialogsEnd();
    }
}

QWidget *WebEngineView::widget()
{
    return m_frame;
}

void WebEngineView::load(const QUrl &url)
{
    goTo({url, QString()});
}

void WebEngineView::showHtml(const QString &html)
{
    goTo({QUrl(), html});
}

// Home goes to its page at once, and again if the page's renderer was hung
// and had to be ended.
void WebEngineView::goTo(Destination destination)
{
    m_pending = std::move(destination);
    if (m_find)
        m_find->close();
    m_watchdog->request();
}

void WebEngineView::goToPending()
{
    if (!m_pending)
        return;
    const Destination destination = *m_pending;
    if (destination.url.isEmpty()) {
        m_page->navigation()->expectProgramNavigation(QUrl(QStringLiteral("data:")));
        setHtml(destination.html);
    } else {
        m_page->navigation()->expectProgramNavigation(destination.url);
        QWebEngineView::load(destination.url);
    }
}

FindBar *WebEngineView::findBar()
{
    if (!m_find)
        m_find = new FindBar(this, m_frame);
    return m_find;
}

void WebEngineView::showDownloadNotice(const QString &fileName)
{
    DownloadNotice::of(this)->showDeclined(fileName);
}
