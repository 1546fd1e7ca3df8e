/*
 * Holds a single pointer to the provided windows; instance() throws a RuntimeError while that
 * pointer is null.
 */
#include "programwindows.h"

#include "core/runtimeerror.h"

namespace {
ProgramWindows *s_windows = nullptr;
} // namespace

ProgramWindows &ProgramWindows::instance()
{
    if (!s_windows)
        throw RuntimeError(QStringLiteral("程序的窗口尚未建立"));
    return *s_windows;
}

void ProgramWindows::provide(ProgramWindows *windows)
{
    s_windows = windows;
}
