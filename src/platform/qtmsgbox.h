#pragma once

#include "msgbox.h"

// The message box on Qt: a modal QMessageBox with the buttons, icon and
// default button that the style names.
class QtMsgBox : public MsgBox
{
protected:
    int ask(const QString &prompt, int style, const QString &title) override;
};
