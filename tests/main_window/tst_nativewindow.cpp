#include "app/application.h"
#include "app/windows.h"
#include "browser/browserpane.h"
#include "controls/clicklabel.h"
#include "homesetting.h"
#include "main_window/form1.h"
#include "platform/graphicsdevice.h"
#include "windowreset.h"
#include "writefile.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The first Home on a real X server, drawn both ways the engine can draw:
// through the OpenGL context that Home shares (there is none before it), or
// in software, where no OpenGL driver may load at all. CTest runs the test
// once for each: through OpenGL as QT_QUICK_BACKEND=rhi chooses, and as the
// program chooses by itself, which is software on a machine without a
// graphics device (on one with a device that run skips). It also tells whether the main
// window keeps its native window when the engine's view arrives in it. Only
// a real X server shows the difference (the offscreen platform has no native
// windows to replace), so the test starts its own Xvfb and skips when none
// can start.
namespace {

// The files this process has mapped.
QByteArray mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

bool openGLDriverMapped()
{
    const QByteArray mapped = mappedFiles();
    return mapped.contains("_dri.so") || mapped.contains("libGLX_mesa")
        || mapped.contains("libLLVM");
}

} // namespace

class TestNativeWindow : public QObject
{
    Q_OBJECT

public:
    explicit TestNativeWindow(QString noServer)
        : m_noServer(std::move(noServer))
    { }

private slots:
    void initTestCase()
    {
        if (!m_noServer.isEmpty())
            QSKIP(qPrintable(m_noServer));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_software = qgetenv("QT_QUICK_BACKEND") != "rhi";
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && hasGraphicsDevice())
            QSKIP("this machine has a graphics device: the program draws through OpenGL");
    }
    void cleanup() { unloadAllWindows(); }

    void firstHomeDrawsThePage()
    {
        QTemporaryDir dir;
        const QString pagePath = dir.filePath(QStringLiteral("home.html"));
        QVERIFY(writeFile(pagePath, "<html><body style='background: #00ff00'>home</body></html>"));
        setHomePage(pagePath);

        Windows::instance().Form1.show();
        Form1 *form = Windows::instance().Form1.ifLoaded();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const WId before = form->internalWinId();
        QVERIFY(before != 0);
        // Until the first Home there is no OpenGL: no shared context, no driver.
        QCOMPARE(QOpenGLContext::globalShareContext(), nullptr);
        QVERIFY(mappedFiles().contains("libQt6Gui"));
        QVERIFY2(!openGLDriverMapped(), "an OpenGL driver is mapped before the first Home");

        BrowserPane *web1 = form->control(Form1Controls::Web1);
        QSignalSpy loaded(web1, &BrowserPane::loadFinished);
        QTest::mouseClick(form->control(Form1Controls::Home), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 60000);
        QVERIFY(loaded.last().first().toBool());
        QTest::qWait(200); // the page's first frame reaches the window
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QPoint middle = web1->mapTo(form, web1->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(
            form->screen()->grabWindow(form->winId()).toImage().pixelColor(middle),
            QColor(0, 255, 0), 10000);

        QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared);
        if (m_software) {
            // The engine's frames reach the window as images: the shared
            // context was never created, and no driver is loaded.
            QVERIFY(!shared->isValid());
            QVERIFY2(!openGLDriverMapped(), "drawing in software loaded an OpenGL driver");
            QCOMPARE(form->internalWinId(), before);
        } else {
            // The engine draws through the context the first Home shares.
            QVERIFY(shared->isValid());
            QVERIFY(openGLDriverMapped());
            // Qt 6.4 gives a window its surface type when its native window
            // is made, and a raster window cannot take the engine's OpenGL
            // drawing: the first Home replaces it. docs/benchmarks.md lists
            // what each way around it measured; none keeps start-up and idle
            // memory in bounds.
            QEXPECT_FAIL("", "the first Home replaces the main window's native window", Continue);
            QCOMPARE(form->internalWinId(), before);
        }
        setHomePage(nullptr);
    }

private:
    QString m_noServer;
    bool m_software = false;
};

namespace {

// An Xvfb of the test's own, or why there is none. The server picks a free
// display itself and names it (-displayfd): two tests that looked for a free
// display at the same moment both took the first, and one drew on the
// other's server until that one ended.
std::unique_ptr<QProcess> startXvfb(QString *why)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        *why = QStringLiteral("Xvfb is not installed");
        return nullptr;
    }
    auto server = std::make_unique<QProcess>();
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->start(xvfb,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    QByteArray display;
    if (server->waitForStarted(5000)) {
        // The number comes once the server listens, ended by a newline.
        for (int i = 0; i < 100 && server->state() == QProcess::Running && !display.endsWith('\n');
             ++i) {
            server->waitForReadyRead(50);
            display += server->readAllStandardOutput();
        }
    }
    display = display.trimmed();
    bool numeric = false;
    display.toInt(&numeric);
    if (!numeric || server->state() != QProcess::Running) {
        server->kill();
        server->waitForFinished();
        *why = QStringLiteral("no Xvfb could start");
        return nullptr;
    }
    qputenv("DISPLAY", ':' + display);
    return server;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", home.filePath(QStringLiteral("etc-xdg")).toUtf8());
    QString why;
    std::unique_ptr<QProcess> server = startXvfb(&why);
    // Without a server the test still runs, offscreen, to say why it skips.
    qputenv("QT_QPA_PLATFORM", server ? "xcb" : "offscreen");
    Application::prepareProcess();
    int status = 0;
    {
        QApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        TestNativeWindow test(why);
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    if (server) {
        server->terminate();
        server->waitForFinished(5000);
    }
    return status;
}

#include "tst_nativewindow.moc"
