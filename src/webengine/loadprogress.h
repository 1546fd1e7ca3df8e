#pragma once

#include <QWidget>

class QWebEngineView;

// A thin line along the top edge of a view while its page loads, as long
// as the part loaded.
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

    int m_percent = 0;
};
