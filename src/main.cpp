#include "app/application.h"
#include "app/windows.h"
#include "forms/accessibility.h"
#include "main_window/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Application::prepareProcess();
    QApplication app(argc, argv);
    Application::installLocale(app);
    Accessibility::install();

    // The program runs while any of its windows is loaded, shown or not.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&Windows::instance(), &Windows::lastWindowUnloaded, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);

    Windows::instance().Form1.show();
    const int status = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
