#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

class EngineView;
class HungPageWatchdog;

// A renderer that dies by itself (out of memory, killed, crashed) would
// leave a white pane: the pane shows a page of the program's own instead,
// with the reason the engine gives, until the next Home or reload: F5 loads
// the page that died again. A pop-up has no house to click, so its notice
// offers F5 alone. A renderer the watchdog ends for Home is not such a
// death: Home's page follows at once.
class RendererDeathNotice : public QObject
{
    Q_OBJECT

public:
    RendererDeathNotice(HungPageWatchdog *watchdog, EngineView *view, QObject *parent);

    // hasHome: the view is a pane's, in a window with the house.
    static QString html(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode,
                        bool hasHome);

private:
    QTimer m_show;
    QString m_html;
    QUrl m_died;
};
