#pragma once

#include "form.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The global slot of one window. The first reference loads the window,
// hidden, with its design-time values and runs its Load handler; Unload or
// the close box empties the slot, and the next reference loads it afresh.
class WindowSlotBase : public QObject
{
    Q_OBJECT

public:
    bool isLoaded() const { return !m_window.isNull(); }

signals:
    void loaded();
    void unloaded();

protected:
    Form *window() const { return m_window.data(); }
    Form *loadWith(const std::function<Form *()> &create);

private:
    void handleWindowUnloaded();

    QPointer<Form> m_window;
};

template<class T>
class WindowSlot : public WindowSlotBase
{
public:
    // A reference to the window or one of its controls: loads it if needed.
    T *get()
    {
        if (!isLoaded())
            loadWith([] { return new T; });
        return static_cast<T *>(window());
    }

    // The loaded window, or nullptr; never loads it.
    T *ifLoaded() const { return static_cast<T *>(window()); }

    // Visible = true: loads the window if needed and shows it, modeless. A
    // window already shown is left as it is.
    void show()
    {
        T *form = get();
        if (!form->isVisible())
            form->show();
    }

    void unload()
    {
        if (T *form = ifLoaded())
            form->Unload();
    }
};
