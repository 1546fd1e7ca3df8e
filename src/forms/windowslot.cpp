/*
 * Creates the window on first use, watches it through a QPointer and empties the slot once it
 * unloads.
 */
#include "windowslot.h"

#include "errorguard.h"

Form *WindowSlotBase::get()
{
    if (isLoaded())
        return m_window.data();
    Form *form = m_create();
    // Stored before Load runs, so a handler that refers to this slot gets this window, not a
    // second one.
    m_window = form;
    connect(form, &Form::unloaded, this, &WindowSlotBase::handleWindowUnloaded);
    emit loaded();
    ErrorGuard::runHandler(form->objectName() + QStringLiteral("_Load"), [form] { form->Load(); });
    return form;
}

void WindowSlotBase::show()
{
    Form *form = get();
    if (!form->isVisible())
        form->show();
}

void WindowSlotBase::unload()
{
    if (Form *form = ifLoaded())
        form->Unload();
}

void WindowSlotBase::handleWindowUnloaded()
{
    if (m_window.isNull())
        return;
    disconnect(m_window, nullptr, this, nullptr);
    m_window.clear();
    emit unloaded();
}
