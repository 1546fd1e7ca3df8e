/*
 * Gives tests a way into a browser pane and past the engine's dialogs. The lookup functions search
 * the pane afresh on each call, so they hold no pointer that could go stale. DialogDriver polls
 * openDialogs() with its match, hands each new dialog to the answer callback, and keeps the time
 * of the answer on the dialog itself as a property.
 */
#include "enginepane.h"

#include "homesetting.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWebEngineView>

QWebEngineView *viewOf(const QWidget &pane)
{
    // Null when the pane holds no engine view; the callers here check for that.
    return pane.findChild<QWebEngineView *>();
}

QWebEnginePage *pageOf(const QWidget &pane)
{
    QWebEngineView *view = viewOf(pane);
    return view ? view->page() : nullptr;
}

QString titleOf(const QWidget &pane)
{
    QWebEngineView *view = viewOf(pane);
    return view ? view->title() : QString();
}

QList<QDialog *> openDialogs()
{
    return openDialogs(DialogDriver::named(QStringLiteral("JavaScriptDialog")));
}

QList<QDialog *> openDialogs(const std::function<bool(QDialog *dialog)> &match)
{
    QList<QDialog *> dialogs;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && match(dialog))
            dialogs.append(dialog);
    }
    return dialogs;
}

PaneWindow::PaneWindow()
    : pane(new BrowserPane(&window))
{
    pane->setGeometry(0, 0, 640, 480);
    window.resize(640, 480);
    window.show();
}

void PaneWindow::goHome(const QString &home)
{
    setHomePage(home);
    pane->GoHome();
}

bool PaneWindow::clickPage()
{
    QWebEngineView *view = viewOf(*pane);
    // The click must go to the view's focus proxy, the engine's own input widget, which may not
    // exist yet.
    if (!view || !QTest::qWaitFor([view] { return view->focusProxy(); }, 10000))
        return false;
    QTest::qWait(300);
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    return QTest::qWaitFor([this] { return titleOf(*pane) == QLatin1String("clicked"); }, 10000);
}

DialogDriver::DialogDriver(Answer answer)
    : DialogDriver(named(QStringLiteral("JavaScriptDialog")), std::move(answer))
{ }

DialogDriver::Match DialogDriver::named(const QString &objectName)
{
    return [objectName](QDialog *dialog) { return dialog->objectName() == objectName; };
}

DialogDriver::DialogDriver(Match match, Answer answer)
    : m_match(std::move(match))
    , m_answer(std::move(answer))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const auto dialogs = openDialogs(m_match);
        m_mostAtOnce = qMax(m_mostAtOnce, int(dialogs.size()));
        for (QDialog *dialog : dialogs) {
            // No stamp means a new dialog; the stamp keeps a later tick from answering it twice.
            // One answered at 1200 ms is rejected on the first tick after 6200.
            const QVariant answered = dialog->property("answeredAt");
            if (!answered.isValid()) {
                dialog->setProperty("answeredAt", m_clock.elapsed());
                m_answer(dialog, m_seen++);
            } else if (m_clock.elapsed() - answered.toLongLong() > grace) {
                ++forced;
                dialog->reject();
            }
        }
    });
    m_clock.start();
    m_timer.start(20);
}
