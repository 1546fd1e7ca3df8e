/*
 * Sets up the process in two steps: the engine's environment first, then the names, icon and
 * Chinese locale of the existing QApplication.
 */
#include "application.h"

#include "browser/browserpane.h"
#include "core/appidentity.h"
#include "core/chineselocale.h"

#include <QApplication>

namespace Application {

void prepareProcess()
{
    // As root this adds --no-sandbox to the engine's flags, unless they already hold it.
    BrowserPane::prepareProcess();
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
