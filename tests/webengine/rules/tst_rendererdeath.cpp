#include "app/application.h"
#include "enginepane.h"
#include "localhttpserver.h"
#include "testmain.h"
#include "windowreset.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <csignal>

namespace {

constexpr int engineTimeout = 30000;
const QString noticeTitle = QStringLiteral("此网页已停止运行");

// The text the page shows, as the engine reports it.
QString textOf(QWebEnginePage *page)
{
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
}

void TestRendererDeath::deathShowsNotice_data()
{
    QTest::addColumn<bool>("crash");
    QTest::addColumn<QString>("reason");
    QTest::newRow("killed") << false << QStringLiteral("被终止");
    QTest::newRow("crashed") << true << QStringLiteral("崩溃");
}

void TestRendererDeath::deathShowsNotice()
{
    QFETCH(bool, crash);
    QFETCH(QString, reason);
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/plain.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Plain"), engineTimeout);
    QWebEnginePage *page = pageOf(*w.pane);
    const qint64 renderer = page->renderProcessPid();
    QVERIFY(renderer > 0);

    if (crash)
        page->load(QUrl(QStringLiteral("chrome://crash")));
    else
        QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), noticeTitle, 10000);
    const QString text = textOf(page);
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("重新打开主页")), qPrintable(text));

    // The next Home goes home as ever.
    w.goHome(m_server.url(QStringLiteral("/other.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Other"), 10000);
    QVERIFY(page->renderProcessPid() > 0);
}

QUORVIL_TEST_MAIN(TestRendererDeath)
#include "tst_rendererdeath.moc"
