#pragma once

#include "core/form.h"
#include "form2controls.h"

#include <functional>

class TextBox;

// The debug panel. Its commands write the main window's controls through the
// main window's single instance, resolved anew for every operation; they never
// read them. The panel's own state is only its captions and Command5's
// visibility.
class Form2 : public Form
{
    Q_OBJECT

public:
    Form2();

    void Load() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

    // Its controls by their typed names: control(Form2Controls::Command1).
    TextBox *Text1() const;

private:
    // Applies one write to the main window when it is loaded; never loads it.
    void onMainWindow(const std::function<void(Form &)> &write) const;
    void setLockList(bool locked);
    void updateCommandsEnabled();
};
