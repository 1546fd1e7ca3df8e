/*
 * Fills a window's slot, runs the Load handler under ErrorGuard, and empties the slot when the
 * window closes.
 */
#include "windowslot.h"

#include "errorguard.h"

Form *WindowSlotBase::loadWith(const std::function<Form *()> &create)
{
    Form *form = create();
    // Stored before Load() runs, so that a handler referring to its own slot gets this window
    // instead of loading a second one.
    m_window = form;
    connect(form, &Form::unloaded, this, &WindowSlotBase::handleWindowUnloaded);
    emit loaded();
    ErrorGuard::runHandler(form->objectName() + QStringLiteral("_Load"), [form] { form->Load(); });
    return form;
}

void WindowSlotBase::handleWindowUnloaded()
{
    if (m_window.isNull())
        return;
    disconnect(m_window, nullptr, this, nullptr);
    m_window.clear();
    emit unloaded();
}
