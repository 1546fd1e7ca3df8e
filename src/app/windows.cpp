/*
 * Joins the three window slots in one object, made at the first instance() call, and signals when
 * the last of them empties.
 */
#include "windows.h"

#include "about/frmabout.h"
#include "debug_panel/form2.h"
#include "main_window/form1.h"

Windows &Windows::instance()
{
    static Windows windows;
    return windows;
}

Windows::Windows()
{
    for (WindowSlotBase *slot :
         {static_cast<WindowSlotBase *>(&Form1), static_cast<WindowSlotBase *>(&frmAbout),
          static_cast<WindowSlotBase *>(&Form2)})
        connect(slot, &WindowSlotBase::unloaded, this, &Windows::handleSlotUnloaded);
    provide(this);
}

bool Windows::anyLoaded() const
{
    return Form1.isLoaded() || frmAbout.isLoaded() || Form2.isLoaded();
}

void Windows::handleSlotUnloaded()
{
    // A slot clears its pointer before it emits unloaded, so the window just closed no longer
    // counts here.
    if (!anyLoaded())
        emit lastWindowUnloaded();
}
