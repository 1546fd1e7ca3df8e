#pragma once

#include <QObject>
#include <QTimer>
#include <QWebEnginePage>

class EngineView;
class HungPageWatchdog;

// A renderer that dies by itself (out of memory, killed, crashed) would
// leave a white pane: the pane shows a page of the program's own instead,
// with the reason the engine gives, until the next Home. A renderer the
// watchdog ends for Home is not such a death: Home's page follows at once.
class RendererDeathNotice : public QObject
{
    Q_OBJECT

public:
    RendererDeathNotice(HungPageWatchdog *watchdog, EngineView *view, QObject *parent);

    static QString html(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

private:
    QTimer m_show;
    QString m_html;
};
