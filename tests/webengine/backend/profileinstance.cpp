// One instance of the browser for the profile tests, in a process of its own:
// a real pane goes home (the page named by browser.ini under XDG_CONFIG_HOME),
// prints the page's title once it starts with "done", and the instance ends
// normally when its standard input says "quit" or closes.
#include "browser/browserpane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    BrowserPane::prepareProcess();
    QApplication app(argc, argv);

    auto *pane = new BrowserPane;
    pane->resize(400, 300);
    pane->show();
    QElapsedTimer sinceHome;
    sinceHome.start();
    pane->GoHome();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QWidget *view = nullptr;
        for (QWidget *widget : pane->findChildren<QWidget *>()) {
            if (widget->inherits("QWebEngineView"))
                view = widget;
        }
        const QString title = view ? view->property("title").toString() : QString();
        if (!title.startsWith(QLatin1String("done")))
            return;
        poll.stop();
        std::printf("%s\t%lld\n", title.toUtf8().constData(), sinceHome.elapsed());
        std::fflush(stdout);
    });
    poll.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0 || QByteArray(buffer, int(count)).contains("quit"))
            app.quit();
    });
    // Never outlive a test that forgot this instance.
    QTimer::singleShot(120000, &app, [] { std::_Exit(3); });

    const int code = app.exec();
    delete pane;
    return code;
}
