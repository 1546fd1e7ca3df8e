#pragma once

#include <QObject>

class QPoint;
class QWebEngineView;

// The page's context menu: the engine's own items, in Chinese, less those
// that promise what the browser has not (tabs), and "打印…". A page that
// handles the right-click itself gets no menu.
class ContextMenu : public QObject
{
    Q_OBJECT

public:
    explicit ContextMenu(QWebEngineView *view);

private:
    void handleContextMenuRequested(const QPoint &position);

    QWebEngineView *m_view;
};
