#pragma once

#include "core/form.h"

#include <QObject>
#include <QPointer>

// The global slot of one window. The first reference loads the window,
// hidden, with its design-time values and runs its Load handler; Unload or
// the close box empties the slot, and the next reference loads it afresh.
class WindowSlotBase : public QObject
{
    Q_OBJECT

public:
    explicit WindowSlotBase(Form *(*create)())
        : m_create(create)
    { }

    bool isLoaded() const { return !m_window.isNull(); }

    // A reference to the window or one of its controls: loads it if needed.
    Form *get();
    // The loaded window, or nullptr; never loads it.
    Form *ifLoaded() const { return m_window.data(); }

    // Visible = true: loads the window if needed and shows it, modeless. A
    // window already shown is left as it is.
    void show();
    void unload();

signals:
    void loaded();
    void unloaded();

private:
    void handleWindowUnloaded();

    Form *(*m_create)();
    QPointer<Form> m_window;
};

template<class T>
class WindowSlot : public WindowSlotBase
{
public:
    WindowSlot()
        : WindowSlotBase([]() -> Form * { return new T; })
    { }

    T *get() { return static_cast<T *>(WindowSlotBase::get()); }
    T *ifLoaded() const { return static_cast<T *>(WindowSlotBase::ifLoaded()); }
};
