#include "webengineview.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

WebEngineView::WebEngineView(QWebEngineProfile *profile, QWidget *parent, Handlers handlers)
    : QWebEngineView(parent)
    , m_handlers(std::move(handlers))
{
    setPage(new QWebEnginePage(profile, this));
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_handlers.loadFinished)
            m_handlers.loadFinished(ok);
    });
}

void WebEngineView::showHtml(const QString &html)
{
    setHtml(html);
}

// A pane is a single view: whatever a page opens in a new window or tab
// replaces it in the same pane.
QWebEngineView *WebEngineView::createWindow(QWebEnginePage::WebWindowType)
{
    return this;
}
