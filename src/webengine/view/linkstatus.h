#pragma once

#include <QObject>

class QWebEngineView;
class ViewBubble;

// Where the link under the mouse goes, in a bubble at the view's lower left.
class LinkStatus : public QObject
{
    Q_OBJECT

public:
    explicit LinkStatus(QWebEngineView *view);

private:
    void handleLinkHovered(const QString &url);

    ViewBubble *m_bubble;
};
