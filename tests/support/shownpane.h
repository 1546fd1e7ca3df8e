#pragma once

#include "browser/browserpane.h"

#include <QSignalSpy>

// A browser pane shown on its own, counting the loads it finishes.
class ShownPane
{
public:
    static constexpr int engineTimeout = 30000;

    ShownPane();

    BrowserPane &pane() { return m_pane; }
    QSignalSpy &loaded() { return m_loaded; }

    // GoHome, then waits until a load finishes; true when it finished well.
    bool goHomeAndWait(int timeout = engineTimeout);

private:
    BrowserPane m_pane;
    QSignalSpy m_loaded;
};
