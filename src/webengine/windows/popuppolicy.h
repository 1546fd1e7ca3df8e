#pragma once

#include "popupwindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWebEngineNewWindowRequest;
class QWebEngineView;
class ViewFrame;

// What a page may open in a new window: a pop-up window of its own, only
// from a user's click, a few at a time, and never one of the program's own
// pages.
class PopupPolicy : public QObject
{
    Q_OBJECT

public:
    // A page has no more pop-ups than this open at once.
    static constexpr int maxOpen = 5;

    PopupPolicy(QWebEngineView *view, ViewFrame *frame, PopupWindow::ViewMaker makeView);

private:
    void handleNewWindowRequested(QWebEngineNewWindowRequest &request);
    void discard(QWebEngineNewWindowRequest &request);

    QWebEngineView *m_view;
    ViewFrame *m_frame;
    PopupWindow::ViewMaker m_makeView;
    QList<QPointer<QWidget>> m_open;
};
