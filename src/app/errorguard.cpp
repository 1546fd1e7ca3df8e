/*
 * Runs a handler and turns a RuntimeError or standard exception from it into a message box and a
 * false result.
 */
#include "errorguard.h"

#include "platform/msgbox.h"
#include "runtimeerror.h"

#include <exception>

namespace ErrorGuard {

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
    // The two-argument arg() fills both places in one pass, so a "%1" inside the reason stays as
    // it is.
    MsgBox::show(QStringLiteral("运行时错误：%1 未能完成。\n%2").arg(handlerName, reason),
                 MsgBox::OkOnly | MsgBox::Critical);
    return false;
}

} // namespace ErrorGuard
