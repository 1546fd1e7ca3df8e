#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWebEngineNewWindowRequest;
class WebEngineView;

// What a page may open in a new window: a pop-up window of its own, only
// from a user's click, a few at a time, and never one of the program's own
// pages.
class PopupPolicy : public QObject
{
    Q_OBJECT

public:
    // A page has no more pop-ups than this open at once.
    static constexpr int maxOpen = 5;

    explicit PopupPolicy(WebEngineView *view);

private:
    void handleNewWindowRequested(QWebEngineNewWindowRequest &request);
    void discard(QWebEngineNewWindowRequest &request);

    WebEngineView *m_view;
    QList<QPointer<QWidget>> m_open;
};
