#include "app/application.h"
#include "enginepane.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "testmain.h"
#include "windowreset.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <csignal>

namespace {

const QString noticeTitle = QStringLiteral("此网页已停止运行");

// The text the page shows, as the engine reports it.
QString textOf(QWebEnginePage *page)
{
    // The callback may still run after the wait below has given up. It shares ownership of both
    // values, so a late answer writes to live memory instead of a stack frame that is gone. A
    // timeout gives an empty string.
    auto text = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    page->toPlainText([text, done](const QString &shown) {
        *text = shown;
        *done = true;
    });
    return QTest::qWaitFor([done] { return *done; }, 5000) ? *text : QString();
}

} // namespace

// A renderer that dies leaves a pane that says so, and Home still works.
class TestRendererDeath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void deathShowsNotice_data();
    void deathShowsNotice();
    void noticeInAPopup();

private:
    LocalHttpServer m_server;
};

void TestRendererDeath::initTestCase()
{
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");
    m_server.addPage("/other.html", "<html><head><title>Other</title></head><body>o</body></html>");
}

void TestRendererDeath::cleanup()
{
    unloadAllWindows();
    // A failed check returns from the test before its own delete, so a pop-up left over is removed
    // here and is not counted by the next test.
    for (QWidget *popup : popupWindows())
        delete popup;
}

void TestRendererDeath::deathShowsNotice_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("reason");
    // kill -9 and the kernel's out-of-memory killer alike; the engine's own
    // stop when memory runs out is a trap; chrome://crash is a crash.
    QTest::newRow("killed") << SIGKILL << QStringLiteral("显示它的进程被其他程序或系统强行结束");
    QTest::newRow("stopped") << SIGTRAP << QStringLiteral("显示它的进程因内存不足或内部错误而停止");
    QTest::newRow("crashed") << 0 << QStringLiteral("显示它的进程已崩溃");
}

void TestRendererDeath::deathShowsNotice()
{
    QFETCH(int, signal);
    QFETCH(QString, reason);
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/plain.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Plain"), engineTimeout);
    QWebEnginePage *page = pageOf(*w.pane);
    const qint64 renderer = page->renderProcessPid();
    // The id must be positive before it goes to kill: 0 would signal the test's own process group,
    // and a negative value another group or every process it may reach.
    QVERIFY(renderer > 0);

    if (signal == 0)
        page->load(QUrl(QStringLiteral("chrome://crash")));
    else
        QCOMPARE(::kill(pid_t(renderer), signal), 0);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), noticeTitle, 10000);
    const QString text = textOf(page);
    QVERIFY2(text.contains(reason), qPrintable(text));
    // Lack of memory may be named only in the SIGTRAP row; the two other causes must not mention
    // it.
    QVERIFY2(signal == SIGTRAP || !text.contains(QStringLiteral("内存不足")), qPrintable(text));
    QVERIFY2(text.contains(
                 QStringLiteral("按 F5 键重新加载此网页，或点击工具栏上的房子图标重新打开主页。")),
             qPrintable(text));

    // F5 loads the page that died again; chrome://crash is no page to reload.
    if (signal != 0) {
        // The window has to be active before the focus is set, or the key press may not reach the
        // page.
        QWidget *surface = viewOf(*w.pane)->focusProxy();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        surface->setFocus();
        QTest::keyClick(surface, Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Plain"), 10000);
        // The pane must give the address of the page itself after the reload, with no trace of the
        // notice shown in between.
        QCOMPARE(w.pane->url(), m_server.url(QStringLiteral("/plain.html")));
    }

    // The next Home goes home as ever.
    w.goHome(m_server.url(QStringLiteral("/other.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Other"), 10000);
    QVERIFY(page->renderProcessPid() > 0);
}

// A pop-up has no house: its notice offers F5 alone, which works there too.
void TestRendererDeath::noticeInAPopup()
{
    m_server.addPage("/opener.html",
                     "<html><head><title>Opener</title></head><body style='margin:0'>"
                     "<a href='/plain.html' target='_blank' style='display:block;"
                     " height:400px'>open</a></body></html>");
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/opener.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Opener"), engineTimeout);
    // The link is a block 400 pixels high at the top of a body without margins, so a click at
    // (200, 200) lands on it.
    QVERIFY(clickAt(viewOf(*w.pane), QPoint(200, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, engineTimeout);
    QWidget *popup = popupWindows().constFirst();
    QWebEngineView *view = popup->findChild<QWebEngineView *>();
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Plain"), engineTimeout);
    QCOMPARE(::kill(pid_t(view->page()->renderProcessPid()), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), noticeTitle, 10000);
    const QString text = textOf(view->page());
    QVERIFY2(text.contains(QStringLiteral("按 F5 键即可重新加载此网页。")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("房子")), qPrintable(text));

    popup->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(popup));
    view->focusProxy()->setFocus();
    QTest::keyClick(view->focusProxy(), Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Plain"), 10000);
    delete popup;
}

QUORVIL_TEST_MAIN(TestRendererDeath)
#include "tst_rendererdeath.moc"
