#pragma once

#include <QString>

// One user action of the random walk. Every action can be applied in every
// state: one whose target is not on screen does nothing, as a user could not
// reach it either.
struct WalkAction
{
    enum Kind {
        Click, // left click on a named control of a window
        Type, // typing into a text box; replace selects all first
        SelectTab, // click on tab `index` of the main window's tab strip
        PressKey, // Enter or Escape on a window
        Close, // the window's close box
        ShowMain, // the main window shown again, as a fresh start would
        SetCaption, // the tab strip reports another caption for tab `index`
    };

    Kind kind = Click;
    QString window;
    QString control;
    QString text;
    bool replace = false;
    int index = 0;
    // The answer given if the action raises a message box.
    int answer = 0;

    QString describe() const;
};
