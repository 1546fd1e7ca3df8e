#pragma once

#include <QTimer>
#include <QWidget>

class QWebEngineView;

// A thin line along the top edge of a view while its page loads, as long
// as the part loaded. It shows only once a load has taken a moment: a line
// over the engine's view has the whole window drawn again at every step,
// which made a page that loads at once arrive a third later, and a line
// that flickers for a few frames tells the user nothing.
class LoadProgress : public QWidget
{
    Q_OBJECT

public:
    explicit LoadProgress(QWebEngineView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void handleLoadProgress(int percent);
    void place();
    void reveal();

    int m_percent = 0;
    bool m_loading = false;
    QTimer m_delay;
};
