#pragma once

#include "popupwindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWebEngineNewWindowRequest;
class QWebEngineView;
class ViewFrame;

// What a page may open in a new window: a pop-up window of its own, only
// from a user's click, a few at a time, and only where the page itself could
// go: never one of the program's own pages, a local file from a web page, or
// a javascript: link, which has no page to show.
class PopupPolicy : public QObject
{
    Q_OBJECT

public:
    // A page has no more pop-ups than this open at once.
    static constexpr int maxOpen = 5;
    // A program window has no more pop-ups than this open at once, however
    // they were opened: a chain of pop-ups, each opened by the last, stops.
    static constexpr int maxOpenPerWindow = 10;

    PopupPolicy(QWebEngineView *view, ViewFrame *frame, PopupWindow::ViewMaker makeView);

private:
    void handleNewWindowRequested(QWebEngineNewWindowRequest &request);
    void discard(QWebEngineNewWindowRequest &request);
    bool mayOpen(const QUrl &url) const;

    QWebEngineView *m_view;
    ViewFrame *m_frame;
    PopupWindow::ViewMaker m_makeView;
    QList<QPointer<QWidget>> m_open;
};
