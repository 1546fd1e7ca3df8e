/*
 * Drives a browser pane with synthetic key and wheel events and checks what the page does. The
 * served pages write their name and navigation type into their title, so a title such as "second
 * reload" tells both which page is shown and how it was reached. openPage brings a pane to a known
 * page and history, press and wheel send the input, and shownLevel reads the zoom label. The
 * data-driven tests share one lazily made window, while the per-host zoom test drops it and makes
 * its own.
 */
#include "app/application.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "testmain.h"
#include "windowreset.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times = 1;
};

// Sends the presses to the pane's page, or with outside to a text box of
// the window beside the pane; false when the focus could not go there.
bool press(PaneWindow &w, const QList<Press> &presses, bool outside)
{
    // Key events go to the view's focus proxy, the child widget that takes the engine's input, not
    // to the view itself.
    QWidget *target = viewOf(*w.pane)->focusProxy();
    if (outside) {
        auto *box = new QLineEdit(&w.window);
        box->setGeometry(0, 0, 100, 20);
        box->show();
        target = box;
    }
    if (!focusForKeys(&w.window, target))
        return false;
    // Clicks go out back to back, with no wait for the page in between; a press that depends on
    // the result of an earlier one needs a call of its own.
    for (const Press &p : presses) {
        for (int i = 0; i < p.times; ++i)
            QTest::keyClick(target, p.key, p.modifiers);
    }
    if (outside)
        delete target;
    return true;
}

// Sends one event per notch with Ctrl held, straight to the target, so the events are handled
// before this returns.
void wheel(QWidget *target, int delta, int times)
{
    for (int i = 0; i < times; ++i) {
        QWheelEvent event(QPointF(100, 100), target->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(target, &event);
    }
}

// A missing label and a hidden one both give an empty string, so comparing with QString() asks
// that no level is shown.
QString shownLevel(const PaneWindow &w)
{
    const auto *label = w.pane->findChild<QLabel *>(QStringLiteral("zoomLevel"));
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace

// Lets a list of presses be a column of the test data, for addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<Press>)

class TestPageKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pageKeys_data();
    void pageKeys();
    void escapeStopsLoad();
    void zoom_data();
    void zoom();
    void zoomHoldsPerHost();

private:
    bool openPage(PaneWindow &w, const QByteArray &path);

    LocalHttpServer m_server;
    QTemporaryDir m_home;
    // One window for the tests that each start from a page of their own.
    PaneWindow &window();

    // Declared last, so it is destroyed first, while the server and the home directory still
    // exist.
    std::unique_ptr<PaneWindow> m_window;
};

void TestPageKeys::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before the first PaneWindow is made, so whatever looks up HOME from then on finds the
    // temporary directory.
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    // Each page says how it was reached.
    for (const char *name : {"first", "second"}) {
        // The type is "navigate", "reload" or "back_forward", which gives titles such as "first
        // back_forward".
        m_server.addPage(QByteArray("/") + name + ".html",
                         QByteArray("<html><body><script>document.title = '") + name
                             + " ' + performance.getEntriesByType('navigation')[0].type;"
                               "</script></body></html>");
    }
}

// Runs after each row, not just after each test function; it does not reset m_window, which later
// rows use again.
void TestPageKeys::cleanup()
{
    unloadAllWindows();
}

PaneWindow &TestPageKeys::window()
{
    if (!m_window)
        m_window = std::make_unique<PaneWindow>();
    return *m_window;
}

// Goes to /first.html and from there to the path, so a page other than the first has one to go
// back to. Returns false as soon as one of the waits runs out.
bool TestPageKeys::openPage(PaneWindow &w, const QByteArray &path)
{
    // The page's name as its title has it: in "/second.html" the dot is at 7, so 6 characters from
    // index 1 give "second".
    const QString first = QString::fromLatin1(path.mid(1, path.indexOf('.') - 1));
    // A page shown before is left first, so its title is not taken for the
    // new one's.
    if (QWebEngineView *view = viewOf(*w.pane)) {
        view->load(QUrl(QStringLiteral("about:blank")));
        if (!QTest::qWaitFor([view] { return view->title() == QLatin1String("about:blank"); },
                             engineTimeout))
            return false;
    }
    if (!goHomeAndWaitFor(w, m_server.url(QStringLiteral("/first.html")).toString(),
                          QStringLiteral("first navigate")))
        return false;
    if (path == "/first.html")
        return QTest::qWaitFor([&] { return !pageOf(*w.pane)->isLoading(); }, engineTimeout);
    // As the user goes there: the engine skips on Back what a page's script
    // added to its history unasked.
    viewOf(*w.pane)->load(m_server.url(QString::fromLatin1(path)));
    return QTest::qWaitFor(
        [&] {
            // The script sets the title while the page is still loading, so the title alone would
            // let keys through too early.
            return titleOf(*w.pane) == first + QStringLiteral(" navigate")
                && !pageOf(*w.pane)->isLoading();
        },
        engineTimeout);
}

// The title column names the page and how it was last reached; "second navigate" means the keys
// left the page as openPage had it.
void TestPageKeys::pageKeys_data()
{
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("printRequests");
    QTest::newRow("F5") << QList<Press>{{Qt::Key_F5, {}}} << false << "second reload" << 0;
    QTest::newRow("Ctrl+R") << QList<Press>{{Qt::Key_R, Qt::ControlModifier}} << false
                            << "second reload" << 0;
    QTest::newRow("Alt+Left") << QList<Press>{{Qt::Key_Left, Qt::AltModifier}} << false
                              << "first back_forward" << 0;
    QTest::newRow("Alt+Left, Alt+Right")
        << QList<Press>{{Qt::Key_Left, Qt::AltModifier}, {Qt::Key_Right, Qt::AltModifier}} << false
        << "second back_forward" << 0;
    QTest::newRow("Ctrl+P") << QList<Press>{{Qt::Key_P, Qt::ControlModifier}} << false
                            << "second navigate" << 1;
    // All four shortcuts go to the text box in one row; a reload, a step back or a print request
    // from one of them would show in the title or the count.
    QTest::newRow("outside the pane") << QList<Press>{{Qt::Key_F5, {}},
                                                      {Qt::Key_R, Qt::ControlModifier},
                                                      {Qt::Key_Left, Qt::AltModifier},
                                                      {Qt::Key_P, Qt::ControlModifier}}
                                      << true << "second navigate" << 0;
}

// The browser's keys act on the page while the focus is in it, and leave
// the window's other controls alone.
void TestPageKeys::pageKeys()
{
    QFETCH(QList<Press>, presses);
    QFETCH(bool, outside);
    QFETCH(QString, title);
    QFETCH(int, printRequests);
    PaneWindow &w = window();
    QVERIFY(openPage(w, "/second.html"));
    // Made after openPage, so it counts only requests that come from this row's keys.
    QSignalSpy printed(pageOf(*w.pane), &QWebEnginePage::printRequested);
    // Only the "Alt+Left, Alt+Right" row gets here. Its first press is sent and waited for, then
    // dropped from the list, which leaves Alt+Right for the common path below.
    if (presses.size() > 1 && !outside) {
        // Forward only once back has been.
        QVERIFY(press(w, {presses.constFirst()}, false));
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("first back_forward"),
                                  engineTimeout);
        presses.removeFirst();
    }
    QVERIFY(press(w, presses, outside));
    // The expected title is already there, so the comparison would pass at once; the second gives
    // an unwanted reload or step back time to show.
    if (title == QLatin1String("second navigate"))
        QTest::qWait(1000);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), title, engineTimeout);
    QCOMPARE(printed.count(), printRequests);
    // The print dialog would keep the next row's keys from the window.
    if (auto *dialog = w.window.findChild<QDialog *>(QStringLiteral("printDialog")))
        dialog->reject();
}

// Escape ends a load that takes long, and the page stays as it was.
void TestPageKeys::escapeStopsLoad()
{
    // Held before the page is asked for, so that the load cannot end by itself before Escape is
    // pressed.
    m_server.holdPath("/slow.html");
    PaneWindow &w = window();
    QVERIFY(openPage(w, "/first.html"));
    QSignalSpy started(viewOf(*w.pane), &QWebEngineView::loadStarted);
    pageOf(*w.pane)->runJavaScript(QStringLiteral("location.href = '/slow.html'"));
    QVERIFY(started.wait(engineTimeout));
    // Still loading half a second after the start shows that the load really hangs and that Escape
    // has something to stop.
    QTest::qWait(500);
    QVERIFY(pageOf(*w.pane)->isLoading());
    // Made only now, so the one signal counted is the end of the held load, not that of
    // /first.html.
    QSignalSpy finished(viewOf(*w.pane), &QWebEngineView::loadFinished);
    QVERIFY(press(w, {{Qt::Key_Escape, {}}}, false));
    QTRY_VERIFY_WITH_TIMEOUT(!pageOf(*w.pane)->isLoading(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3000);
    // The signal's argument is false for a load that did not succeed, which tells a stopped load
    // from a completed one.
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    QCOMPARE(w.pane->url(), m_server.url(QStringLiteral("/first.html")));
}

// A wheelDelta of 120 is one notch, and 0 sends no wheel event. The wheel goes before the presses,
// so in the row with both Ctrl+0 undoes the notch.
void TestPageKeys::zoom_data()
{
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<int>("wheelDelta");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<int>("percent");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+plus") << QList<Press>{{Qt::Key_Plus, ctrl}} << 0 << false << 110;
    QTest::newRow("Ctrl+equals") << QList<Press>{{Qt::Key_Equal, ctrl}} << 0 << false << 110;
    QTest::newRow("Ctrl+minus") << QList<Press>{{Qt::Key_Minus, ctrl}} << 0 << false << 90;
    // Twenty steps are more than the range holds either way, so this row and the next check that
    // zoom stops at 500 and at 25.
    QTest::newRow("in 20 times") << QList<Press>{{Qt::Key_Plus, ctrl, 20}} << 0 << false << 500;
    QTest::newRow("out 20 times") << QList<Press>{{Qt::Key_Minus, ctrl, 20}} << 0 << false << 25;
    QTest::newRow("in, then Ctrl+0")
        << QList<Press>{{Qt::Key_Plus, ctrl, 3}, {Qt::Key_0, ctrl}} << 0 << false << 100;
    QTest::newRow("Ctrl+wheel up") << QList<Press>{} << 120 << false << 110;
    QTest::newRow("Ctrl+wheel down, then Ctrl+0")
        << QList<Press>{{Qt::Key_0, ctrl}} << -120 << false << 100;
    QTest::newRow("Ctrl+wheel down 30 notches") << QList<Press>{} << -3600 << false << 25;
    QTest::newRow("outside the pane") << QList<Press>{{Qt::Key_Plus, ctrl}} << 0 << true << 100;
}

// Zoom goes by steps from 25 % to 500 %, and says where it stands.
void TestPageKeys::zoom()
{
    QFETCH(QList<Press>, presses);
    QFETCH(int, wheelDelta);
    QFETCH(bool, outside);
    QFETCH(int, percent);
    // One page for all rows, which each start from 100 %.
    PaneWindow &w = window();
    // The page stays loaded from row to row; only the zoom factor is put back.
    if (w.pane->url() != m_server.url(QStringLiteral("/first.html")))
        QVERIFY(openPage(w, "/first.html"));
    QWebEngineView *view = viewOf(*w.pane);
    view->setZoomFactor(1.0);
    // The delta is split into single notches: -3600 becomes 30 events of -120.
    if (wheelDelta)
        wheel(view->focusProxy(), wheelDelta > 0 ? 120 : -120, std::abs(wheelDelta) / 120);
    // The level shown by an earlier row may still be up, and the check below would take it for
    // this row's.
    if (outside)
        QTRY_COMPARE_WITH_TIMEOUT(shownLevel(w), QString(), 5000);
    QVERIFY(press(w, presses, outside));
    // Compared without waiting: the key or wheel handler must have changed the factor, and the
    // label, by the time the event returns. Rounding takes care of factors such as 1.1 that are
    // not exact in binary.
    QCOMPARE(qRound(view->zoomFactor() * 100), percent);
    QCOMPARE(shownLevel(w), outside ? QString() : QStringLiteral("缩放：%1%").arg(percent));
    // Only for a moment; one row waits for it to go.
    if (QTest::currentDataTag() == QLatin1String("Ctrl+plus"))
        QTRY_COMPARE_WITH_TIMEOUT(shownLevel(w), QString(), 5000);
}

// Each host keeps its level, a page of another host has its own.
void TestPageKeys::zoomHoldsPerHost()
{
    // The shared window goes first, so only the windows made here show pages in this test.
    m_window.reset();
    PaneWindow w;
    QVERIFY(openPage(w, "/first.html"));
    QWebEngineView *view = viewOf(*w.pane);
    // Ctrl+0 comes first because earlier rows used the same host and may have left a level on it;
    // three steps up from 100 then give 150.
    QVERIFY(press(w, {{Qt::Key_0, Qt::ControlModifier}, {Qt::Key_Plus, Qt::ControlModifier, 3}},
                  false));
    QCOMPARE(qRound(view->zoomFactor() * 100), 150);

    // Same server and port under another host name, which is enough to count as another host as
    // long as url() does not itself say localhost.
    QUrl other = m_server.url(QStringLiteral("/second.html"));
    other.setHost(QStringLiteral("localhost"));
    view->load(other);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("second navigate"), engineTimeout);
    QCOMPARE(qRound(view->zoomFactor() * 100), 100);
    // Takes the second host to a level of its own, which must not touch the 150 checked twice
    // below.
    QVERIFY(press(w, {{Qt::Key_Minus, Qt::ControlModifier}}, false));

    // Back on the first host, in a new view.
    PaneWindow again;
    QVERIFY(openPage(again, "/first.html"));
    QTRY_COMPARE_WITH_TIMEOUT(qRound(viewOf(*again.pane)->zoomFactor() * 100), 150, 5000);
    // The old view goes from localhost back to the first host, so its level must change with the
    // page, without a key press.
    view->back();
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("first back_forward"),
                              engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(qRound(view->zoomFactor() * 100), 150, 5000);
}

QUORVIL_TEST_MAIN(TestPageKeys)
#include "tst_pagekeys.moc"
