#pragma once

#include "runtimeerror.h"

#include <QWidget>

// One of the program's windows. It is built with its design-time values;
// Unload() or the close box destroys it with all its controls.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);

    void Unload();

    // The control of this window with the given name.
    template<class T = QWidget>
    T *control(const QString &name) const
    {
        T *found = findChild<T *>(name);
        if (!found)
            throw RuntimeError(QStringLiteral("找不到控件 %1").arg(name));
        return found;
    }

    // The window's Load handler: runs each time the window is loaded, before
    // it is first shown.
    virtual void Load() { }

signals:
    // The window is being destroyed: its instance slot lets go of it now.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void setBackground(const QColor &colour);
    // The window opens centred on the screen, frame included.
    void centreWhenFirstShown() { m_centreWhenShown = true; }

private:
    bool m_centreWhenShown = false;
};
