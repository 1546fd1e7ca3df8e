#include "rendererdeathnotice.h"

#include "engine/engineview.h"
#include "hungpagewatchdog.h"
#include "pages/pagetemplate.h"

RendererDeathNotice::RendererDeathNotice(HungPageWatchdog *watchdog, EngineView *view,
                                         QObject *parent)
    : QObject(parent)
{
    // The engine is still telling of the death when it is reported, so the
    // notice is shown from the event loop; a Home sent before then wins.
    m_show.setSingleShot(true);
    m_show.setInterval(0);
    connect(watchdog, &HungPageWatchdog::rendererDied, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                m_html = html(status, exitCode);
                m_show.start();
            });
    connect(watchdog, &HungPageWatchdog::ready, &m_show, &QTimer::stop);
    connect(&m_show, &QTimer::timeout, this, [this, view] { view->showHtml(m_html); });
}

QString RendererDeathNotice::html(QWebEnginePage::RenderProcessTerminationStatus status,
                                  int exitCode)
{
    QString reason;
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        reason = QStringLiteral("显示它的进程已退出");
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        reason = QStringLiteral("显示它的进程意外退出");
        break;
    case QWebEnginePage::CrashedTerminationStatus:
        reason = QStringLiteral("显示它的进程已崩溃");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        reason = QStringLiteral("显示它的进程被终止（例如内存不足）");
        break;
    }
    return PageTemplate::fromResource(
        QStringLiteral(":/webengine/rendererdied.html"),
        {{QStringLiteral("reason"),
          QStringLiteral("%1，退出代码 %2。").arg(reason).arg(exitCode)}});
}
