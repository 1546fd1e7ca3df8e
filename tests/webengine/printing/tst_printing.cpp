/*
 * Serves pages from a local HTTP server, loads them in an engine pane and checks what comes of
 * their requests to print: the dialog, the PDF file and the windows left afterwards. The three
 * tests create a DialogDriver before loading the page, so that its callback can answer or record
 * the print dialog whenever it comes up. Printed files are read back as text and searched for a
 * phrase from the page. The server and the output folder are shared by all tests and have to be
 * set up by initTestCase first; cleanup unloads the windows in between.
 */
#include "app/application.h"
#include "enginepane.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "pageinput.h"
#include "printcheck.h"
#include "shownpane.h"
#include "testmain.h"
#include "windowreset.h"

#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void printsToPdfFile_data();
    void printsToPdfFile();
    void oneDialogAtATime();
    void printViewClosesOncePrinted_data();
    void printViewClosesOncePrinted();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_out;
};

void TestPrinting::initTestCase()
{
    QVERIFY(m_out.isValid());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    addPrintPages(m_server);

    // A page shown sets up no printing; the first request does.
    setHomePage(m_server.url(QStringLiteral("/plain.html")).toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    // This has to be checked before a test prints: printsToPdfFile expects the same library to be
    // loaded, and from then on the check would say nothing about pages that are merely shown.
    QVERIFY(!isLoaded("printsupport/libcups"));
}

void TestPrinting::cleanup()
{
    // QtTest calls this after each data row too, also when the row failed, so a page that still
    // asks to print does not reach into the next row.
    unloadAllWindows();
}

void TestPrinting::printsToPdfFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("text");
    // In the first row the page asks by itself, in the second the test asks for it. The expected
    // texts mix Latin letters, Chinese and digits, so a PDF that loses the Chinese text fails as
    // well.
    QTest::newRow("window.print()") << "/printing.html" << true << "Quorvil 打印 4711";
    QTest::newRow("Ctrl+P or the menu") << "/quiet.html" << false << "Quorvil 安静 0815";
}

// The page asks; the toolkit's print dialog, in Chinese, stands over the
// pane's window only; the page is printed to the PDF file chosen there.
void TestPrinting::printsToPdfFile()
{
    QFETCH(QString, path);
    QFETCH(bool, script);
    QFETCH(QString, text);
    // The first six characters of the row's name make the file name: "window.print()" gives
    // window.pdf and "Ctrl+P or the menu" gives Ctrl+P.pdf. The rows therefore never read each
    // other's output.
    const QString file = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()).left(6)
                                        + QStringLiteral(".pdf"));
    QString title;
    bool windowModal = false;
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) {
                            // Both values are copied while the dialog is up, as it may be gone by
                            // the time they are compared below.
                            title = dialog->windowTitle();
                            windowModal = dialog->windowModality() == Qt::WindowModal;
                            printToFile(dialog, file);
                        });
    setHomePage(m_server.url(path).toString());
    ShownPane pane;
    pane.pane().resize(800, 600);
    QVERIFY(pane.goHomeAndWait());
    QWebEngineView *view = viewOf(pane.pane());
    QSignalSpy finished(view, &QWebEngineView::pdfPrintingFinished);
    if (script) {
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("printed"), 10000);
    } else {
        // The keys and the context menu ask through the page's own signal.
        emit view->page()->printRequested();
    }
    // The PDF is written asynchronously, so the file may be read only after this signal. Its
    // second argument tells whether the printing succeeded.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QVERIFY(finished.first().at(1).toBool());
    QCOMPARE(driver.seen(), 1);
    QCOMPARE(title, QStringLiteral("打印"));
    QVERIFY(windowModal);
    QVERIFY(isLoaded("printsupport/libcups"));
    // Line breaks and runs of spaces from the extracted text become single spaces, so the layout
    // on paper cannot break up the phrase searched for.
    const QString printed = pdfText(file).simplified();
    QVERIFY2(printed.contains(text), qPrintable(printed));
}

// A page that asks to print again and again gets one dialog at a time, and
// once it is answered it does not get the next one before Home can go on.
void TestPrinting::oneDialogAtATime()
{
    // After 100 ms the page asks 50 times in a row, sets its title and then asks every 50 ms. The
    // one-second wait below thus covers up to 20 further requests, and still one dialog is
    // expected.
    m_server.addPage("/nagging.html",
                     "<html><head><title>nagging</title></head><body><script>"
                     "setTimeout(() => { for (let i = 0; i < 50; i++) window.print();"
                     " document.title = 'asked'; setInterval(() => window.print(), 50); }, 100);"
                     "</script></body></html>");
    QList<QDialog *> shown;
    // The callback only records the dialog and leaves it open, so that the requests meet an
    // unanswered one.
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) { shown.append(dialog); });
    setHomePage(m_server.url(QStringLiteral("/nagging.html")).toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    QWebEngineView *view = viewOf(pane.pane());
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("asked"), 10000);
    QTest::qWait(1000);
    QCOMPARE(driver.seen(), 1);
    shown.first()->reject();
    QTest::qWait(500);
    QCOMPARE(driver.seen(), 1);
    QCOMPARE(driver.mostAtOnce(), 1);

    // The page's interval timer is still asking here, so this Home has to get through while
    // requests keep coming.
    setHomePage(m_server.url(QStringLiteral("/plain.html")).toString());
    QVERIFY(pane.goHomeAndWait());
    QCOMPARE(view->title(), QStringLiteral("Plain"));
}

void TestPrinting::printViewClosesOncePrinted_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

// The portal's print view, a pop-up whose button prints it and closes it:
// the print dialog comes, the page is printed, and only then the pop-up goes.
void TestPrinting::printViewClosesOncePrinted()
{
    QFETCH(bool, print);
    // The portal's button fills the top 400 pixels and the print view's button the whole pop-up,
    // so the fixed click positions below hit them whatever the fonts. The second button is
    // transparent and leaves the heading readable.
    m_server.addPage("/portal.html",
                     "<html><head><title>Portal</title></head><body style='margin:0'>"
                     "<button style='position:fixed; left:0; top:0; width:100%; height:400px'"
                     " onclick=\"window.open('/printview.html', 'p', 'width=500,height=400')\">"
                     "print</button></body></html>");
    m_server.addPage("/printview.html",
                     "<html><head><title>Print view</title></head><body style='margin:0'>"
                     "<h1>Quorvil 弹出 2718</h1><button style='position:fixed; left:0;"
                     " top:0; width:100%; height:100%; opacity:0'"
                     " onclick='window.print(); window.close()'></button>"
                     "</body></html>");
    const QString file = m_out.filePath(QStringLiteral("printview.pdf"));
    // Both rows use this file name. Without the removal, the PDF from the "printed" row would
    // still be there when the "cancelled" row checks that none exists.
    QFile::remove(file);
    // Becomes null when the pop-up is deleted, which is how the test sees it go.
    QPointer<QWidget> popup;
    QString shownOver;
    DialogDriver driver(
        DialogDriver::named(QStringLiteral("printDialog")), [&](QDialog *dialog, int) {
            popup = dialog->parentWidget()->window();
            // The name is noted only if the pop-up is still visible when the dialog comes. Had it
            // been hidden already, shownOver would stay empty and the comparison below would fail.
            if (popup->isVisible())
                shownOver = popup->objectName();
            // The cancel is queued, so the dialog is rejected from the event loop and not in the
            // middle of this callback.
            if (print)
                printToFile(dialog, file);
            else
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        });
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/portal.html")).toString(),
                             QStringLiteral("Portal")));
    QVERIFY(clickAt(viewOf(*w.pane), QPoint(200, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, 10000);
    auto *view = popupWindows().constFirst()->findChild<QWebEngineView *>();
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Print view"), 10000);
    QVERIFY(clickAt(view, QPoint(100, 100)));
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 10000);
    QCOMPARE(shownOver, QStringLiteral("popupWindow"));
    // The end of the pop-up is also the sign that the printing is over, so the file is read below
    // without a further wait.
    QTRY_VERIFY_WITH_TIMEOUT(!popup, 20000);
    if (print) {
        const QString printed = pdfText(file).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Quorvil 弹出 2718")), qPrintable(printed));
    } else {
        QVERIFY(!QFileInfo::exists(file));
    }
    QCOMPARE(driver.seen(), 1);
}

QUORVIL_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
