#pragma once

#include <QObject>

class QWebEngineView;
class ViewBubble;

// The zoom of a view's page, from 25 % to 500 % in the steps desktop
// browsers use, by keys or Ctrl and the wheel. Each host keeps its level
// for as long as the program runs; nothing of it is saved.
class PageZoom : public QObject
{
    Q_OBJECT

public:
    explicit PageZoom(QWebEngineView *view);

    void zoomIn();
    void zoomOut();
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int direction);
    void set(qreal factor);
    void handleUrlChanged();
    QString host() const;

    QWebEngineView *m_view;
    ViewBubble *m_bubble;
    int m_wheel = 0;
};
