#include "application.h"

#include "core/appidentity.h"
#include "core/chineselocale.h"

#include <QApplication>

#include <unistd.h>

namespace Application {

void prepareProcess()
{
    // The engine's sandbox cannot start as root; everyone else keeps it.
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
}

void installLocale(QApplication &app)
{
    app.setApplicationName(QStringLiteral("quorvil"));
    app.setApplicationVersion(AppIdentity::versionText());
    app.setDesktopFileName(QStringLiteral("quorvil"));
    app.setWindowIcon(AppIdentity::icon());
    installChineseLocale(app);
}

} // namespace Application
