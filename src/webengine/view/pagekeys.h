#pragma once

#include <QObject>

#include <functional>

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
        // The find bar, made when first asked for.
        std::function<FindBar *()> find;
        PageZoom *zoom;
    };

    PageKeys(ViewFrame *frame, Targets targets);

private:
    Targets m_targets;
};
