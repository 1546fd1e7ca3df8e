/*
 * Runs the options dialog as a program of its own: application-wide names, icon and locale are set
 * before the dialog is built, and its event loop gives the exit code.
 */
#include "core/appidentity.h"
#include "core/chineselocale.h"
#include "options/optionsdialog.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quorvil-options"));
    app.setApplicationVersion(AppIdentity::versionText());
    app.setDesktopFileName(QStringLiteral("quorvil-options"));
    app.setWindowIcon(AppIdentity::icon());
    installChineseLocale(app);

    OptionsDialog dialog;
    dialog.show();
    return app.exec();
}
