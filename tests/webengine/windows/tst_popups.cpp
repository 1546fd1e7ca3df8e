/*
 * Clicks in served pages to open pop-up windows and checks which ones open, whether they keep
 * their opener, how many there may be and when they go. Each test adds its pages to the local
 * server, loads them in a pane, clicks the element that covers the page and then polls
 * popupWindows(). Pages report through their titles, which is how script results reach the tests.
 * Pop-ups left open are deleted after each row, because the counts start from none.
 */
#include "app/application.h"
#include "app/windows.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "main_window/form1.h"
#include "pageinput.h"
#include "popuppages.h"
#include "testmain.h"
#include "windowreset.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>

using namespace PopupPages;

class TestPopups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pickerFillsOpenersForm();
    void opens_data();
    void opens();
    void aPageHasFewPopupsAtOnce();
    void popupsGoWithTheMainWindow();

private:
    // Lives through all tests, so pages added by one remain for the next; /portal.html is added by
    // two tests with different bodies, each before it loads the page.
    LocalHttpServer m_server;
    QTemporaryDir m_home;
};

void TestPopups::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    // The title tells from inside the pop-up whether window.opener was there, which the opens()
    // rows compare.
    m_server.addPage("/probe.html",
                     "<html><head><script>document.title = window.opener ? 'opener kept'"
                     " : 'no opener';</script></head><body>probe</body></html>");
}

void TestPopups::cleanup()
{
    unloadAllWindows();
    for (QWidget *popup : popupWindows())
        delete popup;
}

// The portal's pick-from-a-list window: window.open from a click opens it,
// sized as asked; it fills the portal's form and closes itself.
void TestPopups::pickerFillsOpenersForm()
{
    m_server.addPage("/portal.html",
                     page("Portal",
                          covering("button",
                                   "onclick=\"window.open('/pick.html',"
                                   " 'pick', 'width=420,height=300')\"")));
    // The order in the handler matters: the value is set before the title, so once the title reads
    // "filled" the form is filled too, and closing comes last.
    m_server.addPage("/pick.html",
                     page("选择部门",
                          covering("button",
                                   "onclick=\"opener.document"
                                   ".getElementById('f').value = '财务部';"
                                   " opener.document.title = 'filled';"
                                   " window.close();\"")));
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/portal.html")).toString(),
                             QStringLiteral("Portal")));
    QVERIFY(clickAt(viewOf(*w.pane), inPage));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, engineTimeout);
    // Becomes null when the widget is destroyed, so the later check on it asks for deletion, not
    // just a hidden window.
    QPointer<QWidget> popup = popupWindows().constFirst();
    QVERIFY(popup->isWindow());
    QTRY_COMPARE_WITH_TIMEOUT(popup->windowTitle(), QStringLiteral("选择部门"), engineTimeout);
    // size() leaves out the window frame, so the 420 × 300 asked for is the room the page gets.
    QCOMPARE(popup->size(), QSize(420, 300));
    const QRect available = popup->screen()->availableGeometry();
    QVERIFY2(available.contains(popup->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(popup->x())
                            .arg(popup->y())
                            .arg(popup->width())
                            .arg(popup->height())));
    // The portal stays in its pane.
    QCOMPARE(w.pane->url(), m_server.url(QStringLiteral("/portal.html")));

    // inPage would miss here: its y of 300 lies just below a window 300 px high. This point is in
    // the middle across and on the button, which starts at 60.
    QVERIFY(clickAt(popupView(popup), QPoint(210, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("filled"), engineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!popup, engineTimeout);
    QString value;
    // The result comes back later through the callback; the polling below keeps the event loop
    // running until it has arrived.
    pageOf(*w.pane)->runJavaScript(QStringLiteral("document.getElementById('f').value"),
                                   [&value](const QVariant &v) { value = v.toString(); });
    QTRY_COMPARE_WITH_TIMEOUT(value, QStringLiteral("财务部"), engineTimeout);
}

void TestPopups::opens_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Qt::MouseButton>("button");
    // The pop-up page's title, or empty where no pop-up may open.
    QTest::addColumn<QString>("popupTitle");
    // Empty where the opener's title is not looked at.
    QTest::addColumn<QString>("openerTitle");
    // A link with target='_blank' gives no opener unless it asks for one with rel='opener', as the
    // next row does.
    QTest::newRow("target blank") << covering("a", "href='/probe.html' target='_blank'")
                                  << Qt::LeftButton << "no opener"
                                  << "";
    QTest::newRow("target blank, rel opener")
        << covering("a", "href='/probe.html' target='_blank' rel='opener'") << Qt::LeftButton
        << "opener kept"
        << "";
    QTest::newRow("window.open on a click")
        << covering("button", "onclick=\"window.open('/probe.html')\"") << Qt::LeftButton
        << "opener kept"
        << "";
    QTest::newRow("middle click") << covering("a", "href='/probe.html'") << Qt::MiddleButton
                                  << "no opener"
                                  << "";
    // Runs on load with no button pressed; window.open returns null when refused, and the page
    // turns that into its title.
    QTest::newRow("window.open without a click")
        << QByteArray("<script>onload = () => { document.title = "
                      "window.open('/probe.html') ? 'opened' : 'refused'; };</script>")
        << Qt::NoButton << ""
        << "refused";
    // A web page's link to one of the program's own qrc: pages opens nothing, even from a real
    // click.
    QTest::newRow("program page") << covering("a",
                                              "href='qrc:/browser/startpage.html' target='_blank'")
                                  << Qt::LeftButton << ""
                                  << "";
}

// What opens a pop-up, with or without its opener, and what does not; the
// pane keeps its page and its history either way.
void TestPopups::opens()
{
    QFETCH(QByteArray, body);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, popupTitle);
    QFETCH(QString, openerTitle);
    // Loaded first only to give the pane a history entry, which canGoBack() needs at the end.
    m_server.addPage("/first.html", page("First", {}));
    m_server.addPage("/opens.html", page("Opens", body));
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/first.html")).toString(),
                             QStringLiteral("First")));
    pageOf(*w.pane)->runJavaScript(QStringLiteral("location.href = '/opens.html'"));
    // Waits for any title but "First" instead of for "Opens", since the row without a click may
    // already have changed it to "refused".
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane) != QLatin1String("First"), engineTimeout);
    if (button != Qt::NoButton)
        QVERIFY(clickAt(viewOf(*w.pane), inPage, button));
    if (!openerTitle.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), openerTitle, engineTimeout);

    if (popupTitle.isEmpty()) {
        // With no pop-up expected there is no event to wait for, and a count of 0 would pass at
        // once; the pause gives a wrong pop-up time to open.
        QTest::qWait(1500);
        QCOMPARE(popupWindows().size(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, engineTimeout);
        QWidget *popup = popupWindows().constFirst();
        QTRY_COMPARE_WITH_TIMEOUT(popup->windowTitle(), popupTitle, engineTimeout);
        QCOMPARE(popupView(popup)->url(), m_server.url(QStringLiteral("/probe.html")));
    }
    // Would fail if the link's target had replaced the page in the pane instead of opening beside
    // it.
    QCOMPARE(w.pane->url(), m_server.url(QStringLiteral("/opens.html")));
    QVERIFY(viewOf(*w.pane)->history()->canGoBack());
}

// A page that opens window after window gets a few at a time: a loop of
// 300 opens in one click opens one, each further click one more, and the
// count stops at five. The page answers every click all along, so the count
// is the policy's: the page tells how many of its clicks it saw.
void TestPopups::aPageHasFewPopupsAtOnce()
{
    // window.clicks is undefined on the first click, which therefore tries 300 times; later clicks
    // try once. The random query makes each address different, and the title is set after the
    // loop, so it also shows that the loop has ended.
    m_server.addPage("/many.html",
                     page("Many",
                          covering("button",
                                   "onclick=\"const tries = window.clicks ? 1 : 300;"
                                   " window.clicks = (window.clicks || 0) + 1;"
                                   " for (let i = 0; i < tries; i++)"
                                   " window.open('/probe.html?' + Math.random());"
                                   " document.title = 'clicks ' + window.clicks;\"")));
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/many.html")).toString(),
                             QStringLiteral("Many")));
    QWebEngineView *view = viewOf(*w.pane);
    for (int click = 1; click <= 8; ++click) {
        QVERIFY(clickAt(view, inPage));
        // Shows that the page saw this click, so a pop-up that does not come was refused and not
        // just never asked for.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("clicks %1").arg(click),
                                  engineTimeout);
        // The pop-ups come at once; a wrong count fails in seconds.
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), qMin(click, 5), 5000);
        // A new pop-up may have become the active window; the opener is brought back before the
        // next click.
        view->window()->activateWindow();
    }
    // Time for a late sixth pop-up to show up before the final count.
    QTest::qWait(1000);
    QCOMPARE(popupWindows().size(), 5);

    // One closed makes room for one more.
    delete popupWindows().constFirst();
    // The ninth click finds four pop-ups open, so its single try brings the count back to five.
    QVERIFY(clickAt(view, inPage));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("clicks 9"), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 5, engineTimeout);
}

// A pop-up is none of the program's windows: it goes when the main window
// goes, and the program ends as it did without it.
void TestPopups::popupsGoWithTheMainWindow()
{
    m_server.addPage("/portal.html",
                     page("Portal", covering("a", "href='/probe.html' target='_blank'")));
    setHomePage(m_server.url(QStringLiteral("/portal.html")).toString());
    // Watches from before the main window is shown, so the signal is counted over the whole life
    // of the window and its pop-up.
    QSignalSpy lastWindow(&Windows::instance(), &Windows::lastWindowUnloaded);
    Windows::instance().Form1.show();
    Form1 *form = Windows::instance().Form1.ifLoaded();
    BrowserPane *pane = form->control(Form1Controls::Web1);
    pane->GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*pane), QStringLiteral("Portal"), engineTimeout);
    // The pane has the size Form1 gives it here, so the click goes to the view's centre instead of
    // a fixed point.
    QVERIFY(clickAt(viewOf(*pane), viewOf(*pane)->rect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, engineTimeout);
    QPointer<QWidget> popup = popupWindows().constFirst();
    QCOMPARE(lastWindow.count(), 0);

    Windows::instance().Form1.unload();
    // Carries out pending deletions, so that the unloaded form and what it owns are really
    // destroyed.
    processDeletes();
    QTRY_VERIFY_WITH_TIMEOUT(!popup, 5000);
    // Exactly one: the open pop-up did not hold the signal back, and its own end did not send
    // another.
    QCOMPARE(lastWindow.count(), 1);
}

QUORVIL_TEST_MAIN(TestPopups)
#include "tst_popups.moc"
