#include "app/application.h"
#include "app/windows.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "main_window/form1.h"
#include "pageinput.h"
#include "popuppages.h"
#include "testmain.h"
#include "windowreset.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>

using namespace PopupPages;

// Where a pop-up may go, how large it may be, and how many a program window
// has: the bounds that hold whatever the page asks for.
class TestPopupBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void aChainOfPopupsStops();
    void sizedWithinTheScreen_data();
    void sizedWithinTheScreen();
    void menuOpensOnlyWhereThePaneGoes_data();
    void menuOpensOnlyWhereThePaneGoes();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_home;
};

void TestPopupBounds::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/probe.html",
                     "<html><head><title>probe</title></head><body>probe</body></html>");
}

void TestPopupBounds::cleanup()
{
    unloadAllWindows();
    for (QWidget *popup : popupWindows())
        delete popup;
}

// Each pop-up opens the next from a click: the program window as a whole
// has at most ten open, whichever page opened them.
void TestPopupBounds::aChainOfPopupsStops()
{
    m_server.addPage("/chain.html",
                     page("Chain",
                          covering("button",
                                   "onclick=\"window.open('/chain.html?' + Math.random(), '',"
                                   " 'width=400,height=300')\"")));
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/chain.html")).toString(),
                             QStringLiteral("Chain")));
    QWebEngineView *last = viewOf(*w.pane);
    for (int click = 1; click <= 12; ++click) {
        QVERIFY(clickAt(last, QPoint(200, 200)));
        const int expected = qMin(click, 10);
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), expected, engineTimeout);
        if (click > 10) {
            QTest::qWait(1000);
            QCOMPARE(popupWindows().size(), 10);
            continue;
        }
        // The newest pop-up opens the next one.
        QWebEngineView *next = nullptr;
        for (QWidget *popup : popupWindows()) {
            QWebEngineView *view = popupView(popup);
            if (view != last && !view->property("seen").toBool())
                next = view;
        }
        QVERIFY(next);
        next->setProperty("seen", true);
        QTRY_COMPARE_WITH_TIMEOUT(next->title(), QStringLiteral("Chain"), engineTimeout);
        last = next;
    }
    // One closed, not the last, makes room for one more.
    QWidget *closed = popupWindows().constFirst();
    if (closed == last->window())
        closed = popupWindows().constLast();
    delete closed;
    QVERIFY(clickAt(last, QPoint(200, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 10, engineTimeout);
}

void TestPopupBounds::sizedWithinTheScreen_data()
{
    QTest::addColumn<QByteArray>("features");
    // The size the pop-up gets; an empty size is the most the screen holds.
    QTest::addColumn<QSize>("size");
    // clang-format off
    QTest::newRow("as asked")       << QByteArray("width=420,height=300")              << QSize(420, 300);
    QTest::newRow("too small")      << QByteArray("width=10,height=10")                << QSize(100, 100);
    QTest::newRow("too large")      << QByteArray("width=10000,height=10000")          << QSize();
    QTest::newRow("off the screen") << QByteArray("left=9000,top=9000,width=300,height=200") << QSize(300, 200);
    // clang-format on
}

// A pop-up is as large as the page asks, no smaller than 100 px a side, and
// its frame, the title bar with its close box, lies within the screen's
// available area, however large or far off the page asks for it.
void TestPopupBounds::sizedWithinTheScreen()
{
    QFETCH(QByteArray, features);
    QFETCH(QSize, size);
    m_server.addPage(
        "/sized.html",
        page("Sized",
             covering("button",
                      "onclick=\"window.open('/probe.html', 'sized', '" + features + "')\"")));
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/sized.html")).toString(),
                             QStringLiteral("Sized")));
    QVERIFY(clickAt(viewOf(*w.pane), inPage));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, engineTimeout);
    QWidget *popup = popupWindows().constFirst();
    QTRY_VERIFY_WITH_TIMEOUT(!popupView(popup)->title().isEmpty(), engineTimeout);
    const QRect available = popup->screen()->availableGeometry();
    const QRect frame = popup->frameGeometry();
    const QString where = QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(available.width())
                              .arg(available.height());
    QVERIFY2(available.contains(frame), qPrintable(where));
    if (size.isValid()) {
        QCOMPARE(popup->size(), size);
    } else {
        // As large as the frame leaves room for.
        QVERIFY2(frame.width() == available.width() && frame.height() == available.height(),
                 qPrintable(where));
    }
}

void TestPopupBounds::menuOpensOnlyWhereThePaneGoes_data()
{
    QTest::addColumn<QString>("href");
    QTest::newRow("local file") << QStringLiteral("file://HOME/secret.txt");
    QTest::newRow("javascript") << QStringLiteral("javascript:document.title='ran'");
}

// "在新窗口中打开链接" opens only what the link could open in the pane: a
// web page's link to a local file, or a javascript: link, opens nothing, not
// even an empty window.
void TestPopupBounds::menuOpensOnlyWhereThePaneGoes()
{
    QFETCH(QString, href);
    QFile secret(m_home.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("Quorvil secret 1234");
    secret.close();
    m_server.addPage(
        "/links.html",
        page("Links",
             covering("a",
                      "href=\""
                          + QString(href).replace(QStringLiteral("HOME"), m_home.path()).toUtf8()
                          + "\"")));
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/links.html")).toString(),
                             QStringLiteral("Links")));
    QWebEngineView *view = viewOf(*w.pane);
    QVERIFY(clickAt(view, inPage, Qt::RightButton));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), 5000);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *open = view->page()->action(QWebEnginePage::OpenLinkInNewWindow);
    QVERIFY(menu->actions().contains(open));
    QCOMPARE(open->text(), QStringLiteral("在新窗口中打开链接"));
    menu->close();
    open->trigger();
    QTest::qWait(2000);
    QCOMPARE(popupWindows().size(), 0);
    QCOMPARE(titleOf(*w.pane), QStringLiteral("Links"));
}

QUORVIL_TEST_MAIN(TestPopupBounds)
#include "tst_popupbounds.moc"
