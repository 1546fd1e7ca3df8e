#include "windowreset.h"

#include "about/frmabout.h"
#include "app/windows.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"

#include <QCoreApplication>
#include <QEvent>

void unloadAllWindows()
{
    Windows &windows = Windows::instance();
    windows.Form2.unload();
    windows.frmAbout.unload();
    windows.Form1.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
