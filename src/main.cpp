#include "app/application.h"
#include "app/windows.h"
#include "forms/accessibility.h"
#include "main_window/form1.h"
#include "platform/fontpreload.h"

#include <QApplication>
#include <QPixmapCache>

int main(int argc, char *argv[])
{
    Application::prepareProcess();
    // The fonts' configuration is read while the application connects to
    // the display; the main window's texts need it next.
    FontPreload fonts;
    QApplication app(argc, argv);
    fonts.wait();
    Application::installLocale(app);
    Accessibility::install();
    // The style caches the pictures of its controls under the palette they
    // were drawn with, and every window loaded afresh brings new palettes:
    // with the default 10 MiB the cache grew with every About window, prompt
    // and debug panel. What one set of windows draws fits well within this.
    QPixmapCache::setCacheLimit(512);

    // The program runs while any of its windows is loaded, shown or not.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&Windows::instance(), &Windows::lastWindowUnloaded, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);

    Windows::instance().Form1.show();
    const int status = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
