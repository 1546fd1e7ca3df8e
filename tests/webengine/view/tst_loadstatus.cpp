/*
 * Checks what the pane shows over its page during a load and while the mouse is on a link: a thin
 * line at the top edge and a bubble at the lower left. The line is followed through a load that
 * the local server holds, from its delayed appearance until stop() takes it away. The bubble is
 * brought up by mouse moves sent straight to the view's inner widget, first to check its place and
 * shortening, then row by row for the characters it must leave percent-encoded.
 */
#include "app/application.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "testmain.h"
#include "windowreset.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

QWidget *progressLine(const BrowserPane &pane)
{
    return pane.findChild<QWidget *>(QStringLiteral("loadProgress"));
}

QLabel *linkBubble(const BrowserPane &pane)
{
    return pane.findChild<QLabel *>(QStringLiteral("linkStatus"));
}

// The event is sent directly, so the real pointer does not move. The position is relative to the
// target, which must not be null.
void moveMouse(QWidget *target, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, target->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

} // namespace

class TestLoadStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void lineShowsSlowLoad();
    void bubbleShowsLinkAddress();
    void bubbleKeepsHiddenCharactersEncoded_data();
    void bubbleKeepsHiddenCharactersEncoded();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_home;
};

void TestLoadStatus::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");
}

void TestLoadStatus::cleanup()
{
    unloadAllWindows();
}

// A page that keeps the user waiting shows that it loads, at the top edge of
// the pane, over the page that stays until it comes; not in the first moment,
// when most pages are there already.
void TestLoadStatus::lineShowsSlowLoad()
{
    m_server.holdPath("/slow.html");
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/plain.html")).toString(),
                             QStringLiteral("Plain")));
    // The title can come before the load has ended. Waiting for the end keeps the first load from
    // showing the line or reaching the spy below.
    QTRY_VERIFY_WITH_TIMEOUT(!pageOf(*w.pane)->isLoading(), engineTimeout);
    QWidget *line = progressLine(*w.pane);
    QVERIFY(line && line->isHidden());

    QSignalSpy started(pageOf(*w.pane), &QWebEnginePage::loadStarted);
    pageOf(*w.pane)->runJavaScript(QStringLiteral("location.href = '/slow.html'"));
    QVERIFY(started.wait(engineTimeout));
    // Checked straight after loadStarted: the line must not come up with the signal but later,
    // within the two seconds of the next wait.
    QVERIFY(line->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 2000);
    QWebEngineView *view = viewOf(*w.pane);
    QCOMPARE(line->parentWidget(), view);
    QCOMPARE(line->geometry(), QRect(0, 0, view->width(), line->height()));
    QVERIFY(line->height() > 0 && line->height() <= 4);
    // After another second the load is still held, so the line must stay and the title must still
    // be the old page's.
    QTest::qWait(1000);
    QVERIFY(line->isVisible());
    QCOMPARE(titleOf(*w.pane), QStringLiteral("Plain"));

    view->stop();
    QTRY_VERIFY_WITH_TIMEOUT(line->isHidden(), 2000);
}

// The address of the link under the mouse, in a bubble at the lower left,
// shortened in the middle where it is long, and gone off the link.
void TestLoadStatus::bubbleShowsLinkAddress()
{
    // The 300 letters make the address too long to be shown whole. The tags in the query would
    // turn into bold text if the label read its text as rich text.
    const QByteArray path = "/reports/" + QByteArray(300, 'r') + ".html?q=<b>x</b>";
    m_server.addPage("/links.html",
                     "<html><head><title>Links</title></head><body style='margin:0'>"
                     "<a href='"
                         + path
                         + "' style='display:block; height:200px'>report</a>"
                           "<div style='height:200px'>text</div></body></html>");
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/links.html")).toString(),
                             QStringLiteral("Links")));
    QWebEngineView *view = viewOf(*w.pane);
    // The point lies in the text block, y 200 to 400, so it is the move to y 100 that brings the
    // mouse onto the link.
    QVERIFY(clickAt(view, QPoint(300, 300)));
    QLabel *bubble = linkBubble(*w.pane);
    QVERIFY(bubble && bubble->isHidden());

    moveMouse(view->focusProxy(), QPoint(100, 100));
    QTRY_VERIFY_WITH_TIMEOUT(bubble->isVisible(), 5000);
    const QString shown = bubble->text();
    const QString full = m_server.url(QString::fromLatin1(path)).toString();
    QVERIFY2(shown.startsWith(full.left(20)) && shown.contains(QChar(0x2026))
                 && shown.size() < full.size(),
             qPrintable(shown));
    QCOMPARE(bubble->textFormat(), Qt::PlainText);
    QCOMPARE(bubble->geometry().left(), 0);
    // QRect::bottom() is top plus height minus one, so a bubble touching the lower edge of a view
    // 600 high gives 599.
    QCOMPARE(bubble->geometry().bottom(), view->height() - 1);
    QVERIFY(bubble->width() <= view->width() * 2 / 3);

    moveMouse(view->focusProxy(), QPoint(100, 300));
    QTRY_VERIFY_WITH_TIMEOUT(bubble->isHidden(), 5000);
}

void TestLoadStatus::bubbleKeepsHiddenCharactersEncoded_data()
{
    // The path goes into the link as it stands; the other column is what the bubble must show
    // after the server's address.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("right-to-left override") << QByteArray("/dl/invoice%E2%80%AEfdp.exe") << QStringLiteral("/dl/invoice%E2%80%AEfdp.exe");
    // The escapes are UTF-8: E2 81 A7 is U+2067, which turns the direction of the text after it
    // and is not visible itself.
    QTest::newRow("isolate")                << QByteArray("/dl/a%E2%81%A7b.exe")          << QStringLiteral("/dl/a%E2%81%A7b.exe");
    QTest::newRow("left-to-right mark")     << QByteArray("/dl/a%E2%80%8Eb")              << QStringLiteral("/dl/a%E2%80%8Eb");
    QTest::newRow("zero-width space")       << QByteArray("/dl/pay%E2%80%8Bpal")          << QStringLiteral("/dl/pay%E2%80%8Bpal");
    QTest::newRow("Hangul filler")          << QByteArray("/dl/a%E3%85%A4b")              << QStringLiteral("/dl/a%E3%85%A4b");
    // The counterpart to the rows above: E6 8A A5 is U+62A5, a visible character, so a bubble that
    // left everything encoded would fail here.
    QTest::newRow("Chinese is decoded")     << QByteArray("/dl/%E6%8A%A5%E8%A1%A8.pdf")   << QStringLiteral("/dl/报表.pdf");
    // clang-format on
}

// The bubble shows an address as it reads: what would hide or turn around
// its text stays percent-encoded, so a link cannot pass for another.
void TestLoadStatus::bubbleKeepsHiddenCharactersEncoded()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, shown);
    // Each row puts its own link under the same path, so the test needs the server to hand out the
    // page added last.
    m_server.addPage("/spoof.html",
                     "<html><head><title>Spoof</title></head><body style='margin:0'>"
                     "<a href='"
                         + path
                         + "' style='display:block; height:200px'>invoice</a>"
                           "<div style='height:200px'>text</div></body></html>");
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/spoof.html")).toString(),
                             QStringLiteral("Spoof")));
    QWebEngineView *view = viewOf(*w.pane);
    QVERIFY(clickAt(view, QPoint(300, 300)));
    QLabel *bubble = linkBubble(*w.pane);
    moveMouse(view->focusProxy(), QPoint(100, 100));
    QTRY_VERIFY_WITH_TIMEOUT(bubble->isVisible(), 5000);
    // The whole text is compared, so these addresses must also appear without being shortened.
    QCOMPARE(bubble->text(), m_server.url(QString()).toString() + shown);
}

QUORVIL_TEST_MAIN(TestLoadStatus)
#include "tst_loadstatus.moc"
