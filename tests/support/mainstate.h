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

class ScriptedMsgBox;

// The short way into debug mode: mem4 at 4, so the next About click is the
// fifth and asks; box answers Yes and is cleared afterwards.
void enterDebugModeAnsweringYes(ScriptedMsgBox &box);
