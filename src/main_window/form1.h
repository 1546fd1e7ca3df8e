#pragma once

#include "core/form.h"

class BrowserPane;
class ClickLabel;
class FrameControl;
class TabStrip;
class TextBox;

// The main window: toolbar, address box, settings menu, the tab strip of ten
// pages and the four hidden status fields. Its whole state is in its controls.
class Form1 : public Form
{
    Q_OBJECT

public:
    Form1();

    TextBox *textBox(const QString &name) const;
    TabStrip *SSTab1() const;
    FrameControl *settings() const;
    BrowserPane *pane(const QString &name) const;
    ClickLabel *picture(const QString &name) const;

    void Home_Click();
    void set_Click();
    void info_Click();
};
