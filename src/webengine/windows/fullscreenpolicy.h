#pragma once

#include <QObject>
#include <QPointer>

class QShortcut;
class QWebEngineFullScreenRequest;
class QWebEngineView;

// A page may go full screen: its view leaves its pane for a window of its
// own, and goes back to the same place when the page, or Escape, ends it.
class FullScreenPolicy : public QObject
{
    Q_OBJECT

public:
    explicit FullScreenPolicy(QWebEngineView *view);

private:
    void handle(QWebEngineFullScreenRequest request);

    QWebEngineView *m_view;
    QShortcut *m_leave = nullptr;
    QPointer<QWidget> m_paneWhileFullScreen;
};
