#include "popuppolicy.h"

#include "popupwindow.h"
#include "webengine/rules/navigationpolicy.h"
#include "webengine/view/viewframe.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

PopupPolicy::PopupPolicy(QWebEngineView *view, ViewFrame *frame, PopupWindow::ViewMaker makeView)
    : QObject(view)
    , m_view(view)
    , m_frame(frame)
    , m_makeView(std::move(makeView))
{
    // The engine's pop-up blocker: window.open needs a user's click.
    view->page()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(view->page(), &QWebEnginePage::newWindowRequested, this,
            &PopupPolicy::handleNewWindowRequested);
}

void PopupPolicy::handleNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    QUrl url = request.requestedUrl();
    if (url.scheme() == QLatin1String("view-source"))
        url = QUrl(url.path());
    m_open.removeAll(nullptr);
    if (!mayOpen(url) || m_open.size() >= maxOpen
        || PopupWindow::openFor(m_frame->window()) >= maxOpenPerWindow) {
        discard(request);
        return;
    }
    m_open.append(PopupWindow::open(m_view, m_frame, request, m_makeView));
}

// The rules of the pane's own navigations, for a window opened by any means:
// the engine checks a page's links in the pane, not what the context menu or
// the engine itself opens for it. A blocked link comes as the engine's
// about:blank#blocked.
bool PopupPolicy::mayOpen(const QUrl &url) const
{
    if (NavigationPolicy::isProgramScheme(url) || url.scheme() == QLatin1String("javascript"))
        return false;
    if (url.scheme() == QLatin1String("about") && url.fragment() == QLatin1String("blocked"))
        return false;
    return !url.isLocalFile() || m_view->url().isLocalFile();
}

// A page the engine has made for the request is thrown away at once.
void PopupPolicy::discard(QWebEngineNewWindowRequest &request)
{
    auto *discarded = new QWebEnginePage(m_view->page()->profile(), this);
    request.openIn(discarded);
    discarded->deleteLater();
}
