#pragma once

#include <QWidget>

class QVBoxLayout;

// What a pane shows of its engine: the view, with the bars that belong to
// it (find in page, downloads) stacked at its foot, so that a bar takes its
// room from the page instead of covering the page's own foot.
class ViewFrame : public QWidget
{
    Q_OBJECT

public:
    explicit ViewFrame(QWidget *pane);

    // The view goes on top and takes the room that the bars leave.
    void setView(QWidget *view);
    // A bar goes below the view and the bars added before it.
    void addBar(QWidget *bar);

private:
    QVBoxLayout *m_layout;
};
