#pragma once

#include "windowslot.h"

#include <QObject>

class Form1;
class Form2;
class FrmAbout;

// The program's three windows, each one global instance. The program ends
// when the last loaded window is unloaded, whichever it is.
class Windows : public QObject
{
    Q_OBJECT

public:
    static Windows &instance();

    WindowSlot<::Form1> Form1;
    WindowSlot<::FrmAbout> frmAbout;
    WindowSlot<::Form2> Form2;

    bool anyLoaded() const;

signals:
    void lastWindowUnloaded();

private:
    Windows();
    void handleSlotUnloaded();
};
