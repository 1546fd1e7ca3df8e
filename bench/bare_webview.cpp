// The least a Qt WebEngine program costs to show a page from its start: one
// QWebEngineView at the browser's client size that loads the page before it
// is shown. Every later click on the page loads it again (the warm figure).
// A size WxH after the URL gives the view that size instead (the engine's
// trace of a view the size of the browser's pane).
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

namespace {

// Mouse events reach the engine's own child widget, not the view.
class ReloadOnClick : public QObject
{
public:
    ReloadOnClick(QWebEngineView *view, QUrl url)
        : m_view(view)
        , m_url(std::move(url))
    { }

protected:
    // A release travels up the widget tree and passes the filter once per
    // widget; its timestamp tells one click from the next.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto stamp = static_cast<QMouseEvent *>(event)->timestamp();
            if (stamp != m_lastClick) {
                m_lastClick = stamp;
                m_view->load(m_url);
            }
        }
        return false;
    }

private:
    QWebEngineView *m_view;
    QUrl m_url;
    quint64 m_lastClick = 0;
};

} // namespace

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
        std::fprintf(stderr, "usage: %s URL [WxH]\n", argv[0]);
        return 2;
    }
    const QUrl url = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));

    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("bare webview"));
    QSize size(970, 634);
    if (argc > 2) {
        const QStringList wh = QString::fromLocal8Bit(argv[2]).split(u'x');
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    view.setFixedSize(size);
    ReloadOnClick reload(&view, url);
    app.installEventFilter(&reload);
    view.load(url);
    view.show();
    return app.exec();
}
