/*
 * Unloads the three windows of the shared Windows instance, then delivers Qt's pending deferred
 * deletes without an event loop.
 */
#include "windowreset.h"

#include "app/windows.h"

#include <QCoreApplication>
#include <QEvent>

void unloadAllWindows()
{
    Windows &windows = Windows::instance();
    windows.Form2.unload();
    windows.frmAbout.unload();
    windows.Form1.unload();
    processDeletes();
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
