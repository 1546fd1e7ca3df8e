#include "popuppolicy.h"

#include "navigationpolicy.h"
#include "popupwindow.h"
#include "webengineview.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

PopupPolicy::PopupPolicy(WebEngineView *view)
    : QObject(view)
    , m_view(view)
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
    if (NavigationPolicy::isProgramScheme(url) || m_open.size() >= maxOpen) {
        discard(request);
        return;
    }
    m_open.append(PopupWindow::open(m_view, request));
}

// A page the engine has made for the request is thrown away at once.
void PopupPolicy::discard(QWebEngineNewWindowRequest &request)
{
    auto *discarded = new QWebEnginePage(m_view->page()->profile(), this);
    request.openIn(discarded);
    discarded->deleteLater();
}
