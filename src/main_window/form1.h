#pragma once

#include "core/form.h"
#include "forms/form1controls.h"

class FrameControl;
class TabStrip;

// The main window: toolbar, address box, settings menu, the tab strip of ten
// pages and the four hidden status fields. Its whole state is in its controls.
class Form1 : public Form
{
    Q_OBJECT

public:
    Form1();

    // Its controls by their typed names: control(Form1Controls::mem1).
    TabStrip *SSTab1() const;
    FrameControl *settings() const;

    void Home_Click();
    void set_Click();
    void info_Click();
};
