#pragma once

#include <QObject>

class FindBar;
class PageZoom;
class QWebEngineView;
class ViewFrame;

// The browser's keys, while the focus is in the view or one of its bars:
// reload, back and forward, stop, print, find and zoom. Outside the pane
// they are the window's own.
class PageKeys : public QObject
{
    Q_OBJECT

public:
    struct Targets
    {
        QWebEngineView *view;
        FindBar *find;
        PageZoom *zoom;
    };

    PageKeys(ViewFrame *frame, Targets targets);

private:
    Targets m_targets;
};
