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
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <csignal>

// What a page's request to print prints, and what it is proposed as: the
// print view that closes itself, the name of the file, the page that asked
// and nothing else, and the quiet after the user said no.
class TestPrintRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void classicPrintView_data();
    void classicPrintView();
    void proposesASafeFileName_data();
    void proposesASafeFileName();
    void printsOnlyThePageThatAsked_data();
    void printsOnlyThePageThatAsked();
    void quietAfterCancelsUntilTheNextPage();
    void printsTheFrameThatAsked();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_out;
};

void TestPrintRequests::initTestCase()
{
    QVERIFY(m_out.isValid());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    addPrintPages(m_server);
}

void TestPrintRequests::cleanup()
{
    unloadAllWindows();
    for (QWidget *popup : popupWindows())
        delete popup;
}

void TestPrintRequests::classicPrintView_data()
{
    QTest::addColumn<QByteArray>("opener");
    QTest::newRow("link with a target")
        << QByteArray("<a href='/classic.html' target='_blank' style='display:block;"
                      " height:400px'>print view</a>");
    QTest::newRow("window.open on a click")
        << QByteArray("<button style='width:100%; height:400px'"
                      " onclick=\"window.open('/classic.html', 'p', 'width=500,height=400')\">"
                      "print view</button>");
}

// The intranet's classic print view: a window whose onload prints it and
// closes it at once. The close waits for the print dialog and the print.
void TestPrintRequests::classicPrintView()
{
    QFETCH(QByteArray, opener);
    m_server.addPage("/classicportal.html",
                     "<html><head><title>Portal</title></head><body style='margin:0'>" + opener
                         + "</body></html>");
    m_server.addPage("/classic.html",
                     "<html><head><title>打印视图</title></head><body>"
                     "<h1>Quorvil 经典 3141</h1>"
                     "<script>window.onload = () => { window.print(); window.close(); };</script>"
                     "</body></html>");
    const QString file = m_out.filePath(QStringLiteral("classic.pdf"));
    QFile::remove(file);
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) { printToFile(dialog, file); });
    PaneWindow w;
    QVERIFY(goHomeAndWaitFor(w, m_server.url(QStringLiteral("/classicportal.html")).toString(),
                             QStringLiteral("Portal")));
    QVERIFY(clickAt(viewOf(*w.pane), QPoint(200, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 0, 20000);
    const QString printed = pdfText(file).simplified();
    QVERIFY2(printed.contains(QStringLiteral("Quorvil 经典 3141")), qPrintable(printed));
}

void TestPrintRequests::proposesASafeFileName_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("proposed");
    // clang-format off
    QTest::newRow("slashes")    << QByteArray("<title>报表 2024/06/30</title>")         << QStringLiteral("报表 2024_06_30");
    QTest::newRow("no title")   << QByteArray()                                          << QStringLiteral("named");
    QTest::newRow("address")    << QByteArray("<title>ADDRESS</title>")                  << QStringLiteral("named");
    QTest::newRow("hidden dot") << QByteArray("<title>../.bashrc</title>")               << QStringLiteral("_.bashrc");
    // clang-format on
}

// A print to a file is proposed under the page's title as a file name in
// the folder the dialog proposes, never a path; a page without a title, or
// one titled by its address as the PDF viewer is, by the name in its
// address.
void TestPrintRequests::proposesASafeFileName()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, proposed);
    const QUrl url = m_server.url(QStringLiteral("/named.html"));
    head.replace("ADDRESS", url.toString(QUrl::RemoveScheme).mid(2).toUtf8());
    m_server.addPage("/named.html", "<html><head>" + head + "</head><body>n</body></html>");
    // The dialog proposes home's folder and this name with ".pdf" (on X11).
    QString name;
    DialogDriver driver(
        DialogDriver::named(QStringLiteral("printDialog")), [&](QDialog *dialog, int) {
            name = static_cast<QPrintDialog *>(dialog)->printer()->docName();
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        });
    setHomePage(url.toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    emit viewOf(pane.pane())->page()->printRequested();
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 10000);
    QCOMPARE(name, proposed);
}

void TestPrintRequests::printsOnlyThePageThatAsked_data()
{
    QTest::addColumn<bool>("kill");
    QTest::addColumn<QString>("problem");
    QTest::newRow("page went on") << false
                                  << QStringLiteral(
                                         "打印对话框打开期间，此网页已转到其他页面，因此未打印。");
    QTest::newRow("renderer died")
        << true << QStringLiteral("打印对话框打开期间，显示此网页的进程已停止运行，因此未打印。");
}

// The page that asked is printed, or nothing: a page that went elsewhere, or
// whose renderer died, while the dialog asked, is not printed, and the user
// is told why.
void TestPrintRequests::printsOnlyThePageThatAsked()
{
    QFETCH(bool, kill);
    QFETCH(QString, problem);
    m_server.addPage("/payslip.html",
                     "<html><head><title>工资单</title></head><body><h1>Quorvil 工资 1618</h1>"
                     "<script>setTimeout(() => { window.print();"
                     " setTimeout(() => { location.href = '/plain.html'; }, 1500); }, 300);"
                     "</script></body></html>");
    m_server.addPage("/stays.html",
                     "<html><head><title>工资单</title></head><body><h1>Quorvil 工资 1618</h1>"
                     "<script>setTimeout(() => window.print(), 300);</script></body></html>");
    const QString file = m_out.filePath(QStringLiteral("payslip.pdf"));
    QFile::remove(file);
    QPointer<QDialog> asked;
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) { asked = dialog; });
    setHomePage(m_server.url(kill ? QStringLiteral("/stays.html") : QStringLiteral("/payslip.html"))
                    .toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    QWebEngineView *view = viewOf(pane.pane());
    QTRY_VERIFY_WITH_TIMEOUT(asked, 10000);
    if (kill) {
        QCOMPARE(::kill(pid_t(view->page()->renderProcessPid()), SIGKILL), 0);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("此网页已停止运行"), 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Plain"), 10000);
    }
    printToFile(asked, file);
    QTRY_VERIFY_WITH_TIMEOUT(
        !openDialogs(DialogDriver::named(QStringLiteral("printFailed"))).isEmpty(), 10000);
    auto *box = qobject_cast<QMessageBox *>(
        openDialogs(DialogDriver::named(QStringLiteral("printFailed"))).constFirst());
    QCOMPARE(box->text(), problem);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    box->accept();
    QTest::qWait(1000);
    QVERIFY(!QFileInfo::exists(file));
}

// After a cancelled dialog the page is not asked again for a second, then
// two after the next cancel; a new page starts the count over.
void TestPrintRequests::quietAfterCancelsUntilTheNextPage()
{
    DialogDriver driver(
        DialogDriver::named(QStringLiteral("printDialog")), [&](QDialog *dialog, int) {
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        });
    setHomePage(m_server.url(QStringLiteral("/quiet.html")).toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    QWebEnginePage *page = viewOf(pane.pane())->page();
    emit page->printRequested();
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        openDialogs(DialogDriver::named(QStringLiteral("printDialog"))).isEmpty(), 5000);
    // Within the first second: no dialog; after it, one.
    emit page->printRequested();
    QTest::qWait(300);
    QCOMPARE(driver.seen(), 1);
    QTest::qWait(1000);
    emit page->printRequested();
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        openDialogs(DialogDriver::named(QStringLiteral("printDialog"))).isEmpty(), 5000);
    // Two seconds now, but the next page asks at once and is answered.
    emit page->printRequested();
    QTest::qWait(300);
    QCOMPARE(driver.seen(), 2);
    page->load(m_server.url(QStringLiteral("/printing.html")));
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 3, 10000);
}

// A report frame's own window.print() prints the report, not the portal
// around it; the portal's own print prints the portal.
void TestPrintRequests::printsTheFrameThatAsked()
{
    m_server.addPage("/frames.html",
                     "<html><head><title>门户</title></head><body><h1>Quorvil 门户 1111</h1>"
                     "<iframe src='/report.html' width='600' height='300'></iframe></body></html>");
    m_server.addPage(
        "/report.html",
        "<html><head><title>报表</title></head><body><h1>Quorvil 报表 2222</h1>"
        "<button style='position:fixed; left:0; top:0; width:100%; height:100%; opacity:0.1'"
        " onclick='window.print()'>打印</button></body></html>");
    const QString file = m_out.filePath(QStringLiteral("frame.pdf"));
    QFile::remove(file);
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) { printToFile(dialog, file); });
    setHomePage(m_server.url(QStringLiteral("/frames.html")).toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    QTest::qWait(1000);
    // The report's own button, in the frame below the portal's heading.
    QVERIFY(clickAt(viewOf(pane.pane()), QPoint(200, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 20000);
    QTest::qWait(500);
    const QString printed = pdfText(file).simplified();
    QVERIFY2(printed.contains(QStringLiteral("Quorvil 报表 2222")), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("1111")), qPrintable(printed));
}

QUORVIL_TEST_MAIN(TestPrintRequests)
#include "tst_printrequests.moc"
