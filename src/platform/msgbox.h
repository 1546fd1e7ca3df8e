#pragma once

#include <QString>

#include <optional>

// The modal message box of the platform. Every modal box of the program goes
// through MsgBox::show(), so that a Windows build can put the system's own box
// behind it and tests can answer it from a queue.
class MsgBox
{
public:
    // Styles, as the classic message box takes them: buttons + icon + default.
    enum Style {
        OkOnly = 0,
        OkCancel = 1,
        YesNoCancel = 3,
        YesNo = 4,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64,
        DefaultButton2 = 256,
    };
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~MsgBox() = default;

    // Shows the box modally and returns the answer. A missing title means the
    // application title.
    static int show(const QString &prompt, int style = OkOnly,
                    const std::optional<QString> &title = std::nullopt);

    // Makes box the one that show() uses; returns the one it replaces.
    static MsgBox *install(MsgBox *box);

protected:
    virtual int ask(const QString &prompt, int style, const QString &title) = 0;
};
