#pragma once

#include "forms/programwindows.h"
#include "forms/windowslot.h"

#include <QObject>

class Form1;
class Form2;
class FrmAbout;

// The program's three windows, each one global instance. The program ends
// when the last loaded window is unloaded, whichever it is.
class Windows : public QObject, public ProgramWindows
{
    Q_OBJECT

public:
    static Windows &instance();

    WindowSlot<::Form1> Form1;
    WindowSlot<::FrmAbout> frmAbout;
    WindowSlot<::Form2> Form2;

    bool anyLoaded() const;

    WindowSlotBase &mainWindow() override { return Form1; }
    WindowSlotBase &aboutWindow() override { return frmAbout; }
    WindowSlotBase &debugPanel() override { return Form2; }

signals:
    void lastWindowUnloaded();

private:
    Windows();
    void handleSlotUnloaded();
};
