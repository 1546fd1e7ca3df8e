#pragma once

#include "engine/enginesettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;
class ViewFrame;

// A window a page opens: a link with a target, window.open, a middle-click,
// "open in new window" or the page's source. It is none of the program's
// own windows: it goes with the program window its opener belongs to, and
// never keeps the program running by itself.
class PopupWindow : public QObject
{
    Q_OBJECT

public:
    // Makes a view of the pane's own kind, with its bars and rules, in a
    // frame of its own that has no parent.
    using ViewMaker = std::function<QWebEngineView *(QWebEngineProfile *, EngineSettingsSource)>;

    // Opens the request in a window of its own, shown; returns the window.
    static QWidget *open(QWebEngineView *opener, ViewFrame *openerFrame,
                         QWebEngineNewWindowRequest &request, const ViewMaker &makeView);

    // The pop-ups open now that go with the program window of window.
    static int openFor(QWidget *window);

    // Where a window the page asks for goes: as large as asked, but no
    // smaller than 100 px a side, or as the opener's window; its frame, the
    // title bar and its close box included, within the screen's available
    // area.
    static QRect placement(const QRect &requested, const QRect &opener, const QRect &available,
                           const QMargins &frame);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PopupWindow(QWidget *window, QWidget *owner);
    // Once the window manager has framed the window, its own frame counts.
    void keepFrameOnScreen();
    static void closeOncePrinted(QWidget *window, QWebEngineView *view);
    // The program window that a view in window belongs to.
    static QWidget *ownerOf(QWidget *window);

    QPointer<QWidget> m_owner;
    QWidget *m_window;
    QElapsedTimer m_shown;
};
