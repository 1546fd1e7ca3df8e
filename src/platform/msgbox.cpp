/*
 * Routes each request to the installed box, a Qt one until install() swaps the shared pointer.
 */
#include "msgbox.h"

#include "core/appidentity.h"
#include "qtmsgbox.h"

namespace {
MsgBox *&installed()
{
    static QtMsgBox qtBox;
    static MsgBox *box = &qtBox;
    return box;
}
} // namespace

int MsgBox::show(const QString &prompt, int style, const std::optional<QString> &title)
{
    return installed()->ask(prompt, style, title.value_or(AppIdentity::title()));
}

// Takes no ownership: box must stay alive while installed.
MsgBox *MsgBox::install(MsgBox *box)
{
    MsgBox *old = installed();
    installed() = box;
    return old;
}
