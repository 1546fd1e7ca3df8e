#include "rendererdeathnotice.h"

#include "browserpage.h"
#include "engine/engineview.h"
#include "hungpagewatchdog.h"
#include "pages/pagetemplate.h"
#include "reloadpolicy.h"

#include <QWidget>

#include <csignal>

RendererDeathNotice::RendererDeathNotice(HungPageWatchdog *watchdog, EngineView *view,
                                         QObject *parent)
    : QObject(parent)
{
    // The engine is still telling of the death when it is reported, so the
    // notice is shown from the event loop; a Home sent before then wins.
    m_show.setSingleShot(true);
    m_show.setInterval(0);
    connect(watchdog, &HungPageWatchdog::rendererDied, this,
            [this, watchdog, view](QWebEnginePage::RenderProcessTerminationStatus status,
                                   int exitCode) {
                // A pop-up's frame is a window of its own; a pane's lies in the pane.
                m_html = html(status, exitCode, view->widget()->parentWidget() != nullptr);
                m_died = watchdog->page()->url();
                m_show.start();
            });
    connect(watchdog, &HungPageWatchdog::ready, &m_show, &QTimer::stop);
    connect(&m_show, &QTimer::timeout, this, [this, watchdog, view] {
        watchdog->page()->reloads()->standFor(m_died);
        view->showHtml(m_html);
    });
}

QString RendererDeathNotice::html(QWebEnginePage::RenderProcessTerminationStatus status,
                                  int exitCode, bool hasHome)
{
    // On Linux the engine stops a renderer that runs out of memory on purpose,
    // by a trap (SIGTRAP or SIGILL), which it reports as a crash; the kernel's
    // out-of-memory killer and kill -9 alike end it with SIGKILL.
    const bool stoppedOnPurpose = exitCode == SIGTRAP || exitCode == SIGILL;
    QString reason;
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        reason = QStringLiteral("显示它的进程已退出");
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        reason = QStringLiteral("显示它的进程意外退出");
        break;
    case QWebEnginePage::CrashedTerminationStatus:
        reason = stoppedOnPurpose ? QStringLiteral("显示它的进程因内存不足或内部错误而停止")
                                  : QStringLiteral("显示它的进程已崩溃");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        reason = QStringLiteral("显示它的进程被其他程序或系统强行结束");
        break;
    }
    return PageTemplate::fromResource(
        QStringLiteral(":/webengine/rendererdied.html"),
        {{QStringLiteral("reason"), QStringLiteral("%1，退出代码 %2。").arg(reason).arg(exitCode)},
         {QStringLiteral("next"),
          hasHome ? QStringLiteral("按 F5 键重新加载此网页，或点击工具栏上的房子图标重新打开主页。")
                  : QStringLiteral("按 F5 键即可重新加载此网页。")}});
}
