#pragma once

#include <QLabel>
#include <QTimer>

// A small plain-text note over a corner of a view, which takes neither
// clicks nor focus: the address of the link under the mouse, the zoom level.
class ViewBubble : public QLabel
{
    Q_OBJECT

public:
    enum Corner { BottomLeft, TopRight };

    ViewBubble(QWidget *view, Corner corner);

    // Shows text, elided to fit the view; after timeoutMs, if given, it
    // hides again.
    void showText(const QString &text, int timeoutMs = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    Corner m_corner;
    QString m_text;
    QTimer m_timer;
};
