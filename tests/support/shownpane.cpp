#include "shownpane.h"

#include <QElapsedTimer>
#include <QTest>

ShownPane::ShownPane()
    : m_loaded(&m_pane, &BrowserPane::loadFinished)
{
    m_pane.resize(400, 300);
    m_pane.show();
}

bool ShownPane::goHomeAndWait(int timeout)
{
    m_loaded.clear();
    m_pane.GoHome();
    // Short waits: Qt 6.4's qWaitFor can keep spinning events for seconds
    // after the load has finished.
    QElapsedTimer timer;
    timer.start();
    while (m_loaded.isEmpty() && !timer.hasExpired(timeout))
        QTest::qWait(20);
    return !m_loaded.isEmpty() && m_loaded.last().at(0).toBool();
}
