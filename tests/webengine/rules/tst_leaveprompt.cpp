#include "app/application.h"
#include "enginepane.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "testmain.h"
#include "windowreset.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int engineTimeout = 30000;
// Long enough for a refused Home to show: a page from 127.0.0.1 shows in far
// less.
constexpr int homeTimeout = 8000;

} // namespace

// A page that asks "leave this page?" when it is left never keeps the user
// on it: the user's answer holds for that one time, and Home always gets
// the user out.
class TestLeavePrompt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void homeWhileAskingLeaves();
    void stayHoldsOnceAndSilencedLeaves();
    void handlerThatDoesNotAskLeavesAtOnce();

private:
    // Opens a page whose beforeunload handler is script, and clicks into it:
    // a page may only ask once the user has used it.
    bool openClickedPage(PaneWindow &w, const QByteArray &script);
    bool goHomeTo(PaneWindow &w, const QString &path, const QString &title);

    LocalHttpServer m_server;
    QTemporaryDir m_home;
};

void TestLeavePrompt::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");
}

void TestLeavePrompt::cleanup()
{
    unloadAllWindows();
    QVERIFY2(openDialogs().isEmpty(), "a page's dialog outlived its test");
    QVERIFY2(std::exchange(DialogDriver::forced, 0) == 0, "a dialog stayed open after its answer");
}

bool TestLeavePrompt::openClickedPage(PaneWindow &w, const QByteArray &script)
{
    m_server.addPage("/asking.html",
                     "<html><head><title>Asking</title></head><body style='margin:0'>"
                     "<div style='height:100vh' onclick='document.title = \"clicked\"'>x</div>"
                     "<script>addEventListener('beforeunload', e => {"
                         + script + "});</script></body></html>");
    w.goHome(m_server.url(QStringLiteral("/asking.html")).toString());
    return QTest::qWaitFor([&w] { return titleOf(*w.pane) == QLatin1String("Asking"); },
                           engineTimeout)
        && w.clickPage();
}

bool TestLeavePrompt::goHomeTo(PaneWindow &w, const QString &path, const QString &title)
{
    w.goHome(m_server.url(path).toString());
    return QTest::qWaitFor([&] { return titleOf(*w.pane) == title; }, homeTimeout);
}

// Home while the page asks is the user's answer: leave, and go home.
void TestLeavePrompt::homeWhileAskingLeaves()
{
    PaneWindow w;
    QVERIFY(openClickedPage(w, "e.preventDefault(); e.returnValue = '';"));
    QString message;
    DialogDriver driver([&](QDialog *dialog, int) {
        message = dialog->findChild<QLabel *>(QStringLiteral("message"))->text();
        w.pane->GoHome();
    });
    QVERIFY2(goHomeTo(w, QStringLiteral("/plain.html"), QStringLiteral("Plain")),
             qPrintable(titleOf(*w.pane)));
    QCOMPARE(driver.seen(), 1);
    QVERIFY2(message.startsWith(QStringLiteral("您确定要离开此页面吗？")), qPrintable(message));
    QTRY_VERIFY(openDialogs().isEmpty());
}

// "Stay" keeps the user on the page that one time; the next Home asks again.
// A page the user silenced asks no more, and is left.
void TestLeavePrompt::stayHoldsOnceAndSilencedLeaves()
{
    PaneWindow w;
    QVERIFY(openClickedPage(w, "e.preventDefault(); e.returnValue = '';"));
    bool silenceOffered = false;
    DialogDriver driver([&](QDialog *dialog, int index) {
        if (index == 1) {
            auto *silence = dialog->findChild<QCheckBox *>();
            silenceOffered = !silence->isHidden();
            silence->setChecked(true);
        }
        dialog->reject();
    });
    const QUrl asking = m_server.url(QStringLiteral("/asking.html"));
    for (int round = 1; round <= 2; ++round) {
        setHomePage(m_server.url(QStringLiteral("/plain.html")).toString());
        w.pane->GoHome();
        QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), round, homeTimeout);
        QTRY_VERIFY(openDialogs().isEmpty());
        QTest::qWait(500);
        QCOMPARE(w.pane->url(), asking);
        QCOMPARE(titleOf(*w.pane), QStringLiteral("clicked"));
    }
    QVERIFY(silenceOffered);
    QVERIFY2(goHomeTo(w, QStringLiteral("/plain.html"), QStringLiteral("Plain")),
             qPrintable(titleOf(*w.pane)));
    QCOMPARE(driver.seen(), 2);
}

void TestLeavePrompt::handlerThatDoesNotAskLeavesAtOnce()
{
    PaneWindow w;
    QVERIFY(openClickedPage(w, "document.title = 'unloading';"));
    DialogDriver driver([](QDialog *dialog, int) { dialog->reject(); });
    QVERIFY2(goHomeTo(w, QStringLiteral("/plain.html"), QStringLiteral("Plain")),
             qPrintable(titleOf(*w.pane)));
    QCOMPARE(driver.seen(), 0);
}

QUORVIL_TEST_MAIN(TestLeavePrompt)
#include "tst_leaveprompt.moc"
