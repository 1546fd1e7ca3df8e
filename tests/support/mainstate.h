#pragma once

#include <QList>
#include <QStringList>

// What the About entry and the debug panel may change on the main window
// besides mem4 and the menu: the tab pages, the status fields and the strip.
struct MainState
{
    QList<bool> pages;
    QList<bool> fieldsShown;
    QList<bool> fieldsLocked;
    QStringList texts;
    bool stripShown;

    bool operator==(const MainState &) const = default;
};

char *toString(const MainState &state);

// The state of the loaded main window; loads it if needed.
MainState mainState();
