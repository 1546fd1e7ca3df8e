/*
 * Moves a web view between its pane and a full-screen window as the page asks. The guarded pane
 * pointer doubles as the state: set means full screen, null means in the pane. Escape only asks
 * the page to leave, and the way back runs through the same handler.
 */
#include "fullscreenpolicy.h"

#include "webengine/rules/browserpage.h"
#include "webengine/view/viewframe.h"

#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

FullScreenPolicy::FullScreenPolicy(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
    view->page()->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(view->page(), &QWebEnginePage::fullScreenRequested, this, &FullScreenPolicy::handle);
}

void FullScreenPolicy::handle(QWebEngineFullScreenRequest request)
{
    const bool inFullScreen = !m_paneWhileFullScreen.isNull();
    // Accepted without a move: a request for the state already held, or a view that has no pane to
    // return to.
    if (request.toggleOn() == inFullScreen || (!inFullScreen && !m_view->parentWidget())) {
        request.accept();
        return;
    }
    request.accept();
    if (!m_leave) {
        m_leave = new QShortcut(QKeySequence(Qt::Key_Escape), m_view);
        m_leave->setContext(Qt::WindowShortcut);
        connect(m_leave, &QShortcut::activated, this,
                [this] { m_view->page()->triggerAction(QWebEnginePage::ExitFullScreen); });
    }
    if (request.toggleOn()) {
        m_paneWhileFullScreen = m_view->parentWidget();
        // The view out of its pane is no child of it: it goes with the pane.
        connect(m_paneWhileFullScreen, &QObject::destroyed, m_view, &QObject::deleteLater,
                Qt::UniqueConnection);
        m_view->setParent(nullptr);
        m_view->setWindowTitle(static_cast<BrowserPage *>(m_view->page())->settings().programName);
        m_leave->setEnabled(true);
        m_view->showFullScreen();
        return;
    }
    QWidget *pane = m_paneWhileFullScreen;
    // Cleared once copied, because a pointer left set would make the next request count as made in
    // full screen.
    m_paneWhileFullScreen.clear();
    disconnect(pane, &QObject::destroyed, m_view, &QObject::deleteLater);
    m_leave->setEnabled(false);
    m_view->setParent(pane);
    if (auto *frame = qobject_cast<ViewFrame *>(pane))
        frame->setView(m_view);
    m_view->show();
}
