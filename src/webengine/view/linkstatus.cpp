#include "linkstatus.h"

#include "viewbubble.h"

#include <QWebEngineView>

LinkStatus::LinkStatus(QWebEngineView *view)
    : QObject(view)
    , m_bubble(new ViewBubble(view, ViewBubble::BottomLeft))
{
    m_bubble->setObjectName(QStringLiteral("linkStatus"));
    connect(view->page(), &QWebEnginePage::linkHovered, this, &LinkStatus::handleLinkHovered);
}

void LinkStatus::handleLinkHovered(const QString &url)
{
    if (url.isEmpty())
        m_bubble->hide();
    else
        m_bubble->showText(url);
}
