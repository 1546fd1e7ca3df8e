/*
 * Keeps a failing handler from taking the program down by turning its exception into a message
 * box. connectClick wraps a handler once, at connection time, and each later click goes through
 * runHandler under the name built then.
 */
#include "errorguard.h"

#include "controls/clicklabel.h"
#include "core/form.h"
#include "core/runtimeerror.h"
#include "platform/msgbox.h"

#include <QAbstractButton>

#include <exception>

namespace ErrorGuard {

// Exceptions of types other than the two caught here pass on to the caller.
bool runHandler(const QString &handlerName, const std::function<void()> &handler)
{
    QString reason;
    try {
        handler();
        return true;
    } catch (const RuntimeError &error) {
        reason = error.message();
    } catch (const std::exception &error) {
        reason = QString::fromLocal8Bit(error.what());
    }
    // The two-argument arg() fills both places in one pass, so a "%1" inside the reason is left as
    // it is.
    MsgBox::show(QStringLiteral("运行时错误：%1 未能完成。\n%2").arg(handlerName, reason),
                 MsgBox::OkOnly | MsgBox::Critical);
    return false;
}

// Throws while connecting, not at the click, when the control is neither a ClickLabel nor a
// button.
void connectClick(Form *window, const ControlId &clicked, const std::function<void()> &handler)
{
    const QString name = QString::fromLatin1(clicked.name);
    QWidget *control = window->control(name);
    auto run = [handlerName = name + QStringLiteral("_Click"), handler] {
        runHandler(handlerName, handler);
    };
    // Passing window as the context drops the connection when the window is destroyed, so the
    // handler cannot run on a dead window.
    if (auto *label = qobject_cast<ClickLabel *>(control))
        QObject::connect(label, &ClickLabel::clicked, window, run);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QObject::connect(button, &QAbstractButton::clicked, window, run);
    else
        throw RuntimeError(QStringLiteral("控件 %1 不能被点击").arg(name));
}

} // namespace ErrorGuard
