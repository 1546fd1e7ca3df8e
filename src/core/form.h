#pragma once

#include "runtimeerror.h"

#include <QWidget>

// One of the program's windows. It is built with its design-time values;
// Unload() or the close box destroys it with all its controls.
class Form : public QWidget
{
    Q_OBJECT

public:
    // Where a window goes when it is first shown.
    enum class Placement {
        AsBuilt, // where its geometry puts it
        Centred, // centred on the primary screen, frame included
        KeptOnScreen, // where its geometry puts it, moved onto its screen if need be
    };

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

    // The control that a typed name of a window's description names, as its
    // class.
    template<class Name>
    typename Name::Control *control(const Name &name) const
    {
        return control<typename Name::Control>(QString::fromLatin1(name.name));
    }

    // The window's Load handler: runs each time the window is loaded, before
    // it is first shown.
    virtual void Load() { }

    // Where a client area goes on a screen with the given available area:
    // where it is when the whole window fits there, otherwise moved the least
    // distance that puts it wholly on that area, its top-left corner first.
    static QRect placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available);

signals:
    // The window is being destroyed: its instance slot lets go of it now.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void setBackground(const QColor &colour);
    void setPlacement(Placement placement) { m_placement = placement; }

private:
    void placeOnce();

    Placement m_placement = Placement::AsBuilt;
    bool m_placed = false;
};
