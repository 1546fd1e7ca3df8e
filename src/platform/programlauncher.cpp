/*
 * Starts programs detached; an empty name raises the same error as a failed start.
 */
#include "programlauncher.h"

#include "core/runtimeerror.h"

#include <QProcess>

void ProgramLauncher::start(const QString &program)
{
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        throw RuntimeError(QStringLiteral("无法启动程序: %1").arg(program));
}
