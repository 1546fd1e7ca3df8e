// The least a Qt WebEngine program costs to show a page on a click: a window
// with a button where the browser has its house; the first click creates one
// QWebEngineView and loads the page, every later click loads it again.
#include <QApplication>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Same rule as the browser: the engine's sandbox cannot start as root.
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL\n", argv[0]);
        return 2;
    }
    const QUrl url = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare webview"));
    window.setFixedSize(970, 634);
    QPushButton home(&window);
    home.setGeometry(8, 8, 30, 30);
    QWebEngineView *view = nullptr;
    QObject::connect(&home, &QPushButton::clicked, &window, [&] {
        if (!view) {
            view = new QWebEngineView(&window);
            view->setGeometry(8, 120, 953, 489);
            view->show();
        }
        view->load(url);
    });
    window.show();
    return app.exec();
}
