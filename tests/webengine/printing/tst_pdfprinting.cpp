#include "app/application.h"
#include "enginepane.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "printcheck.h"
#include "shownpane.h"
#include "testmain.h"
#include "windowreset.h"
#include "writefile.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

const QByteArray qtPdf = "libQt6Pdf.so";

// A report of two pages, each with its own text and a black square, top
// left on the first page, bottom right on the second.
QByteArray reportPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Two pages"));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(30);
        painter.setFont(font);
        const QRect page = painter.viewport();
        for (int number = 1; number <= 2; ++number) {
            if (number == 2)
                writer.newPage();
            const QRect square(number == 1 ? page.width() / 10 : page.width() * 6 / 10,
                               number == 1 ? page.height() / 10 : page.height() * 6 / 10,
                               page.width() * 3 / 10, page.height() * 3 / 10);
            painter.fillRect(square, Qt::black);
            painter.drawText(QPointF(page.width() / 10, page.height() / 2),
                             number == 1 ? QStringLiteral("Quorvil page one alpha")
                                         : QStringLiteral("Quorvil page two bravo"));
        }
    }
    return buffer.data();
}

// The share of dark points in a quarter of the picture.
double darkShare(const QImage &image, bool topLeft)
{
    const QRect quarter(topLeft ? 0 : image.width() / 2, topLeft ? 0 : image.height() / 2,
                        image.width() / 2, image.height() / 2);
    int dark = 0;
    for (int y = quarter.top(); y <= quarter.bottom(); ++y) {
        for (int x = quarter.left(); x <= quarter.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    }
    return double(dark) / (quarter.width() * quarter.height());
}

// Which page of the report each page of a printed PDF file shows, by its
// square: 1, 2, or 0 for neither (blank, say); negative on landscape paper.
QList<int> printedPages(const QString &path)
{
    QTemporaryDir pictures;
    if (!runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), path,
                  pictures.filePath(QStringLiteral("page"))}))
        return {-1};
    QList<int> pages;
    const QStringList files =
        QDir(pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QImage image(pictures.filePath(file));
        const double topLeft = darkShare(image, true);
        const double bottomRight = darkShare(image, false);
        int page = 0;
        if (topLeft > 0.1 && bottomRight < 0.05)
            page = 1;
        else if (bottomRight > 0.1 && topLeft < 0.05)
            page = 2;
        pages.append(image.width() > image.height() ? -page : page);
    }
    return pages;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The print dialog's page range, from and to, its number of copies, and
// the orientation its page setup gives the printer.
void choosePages(QDialog *dialog, int from, int to, int copies, bool landscape)
{
    if (landscape)
        qobject_cast<QPrintDialog *>(dialog)->printer()->setPageOrientation(QPageLayout::Landscape);
    if (from > 0) {
        dialog->findChild<QRadioButton *>(QStringLiteral("printRange"))->setChecked(true);
        dialog->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(to);
        dialog->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(from);
    }
    dialog->findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(copies);
}

} // namespace

class TestPdfPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void printsTheDocument_data();
    void printsTheDocument();
    void printsAfterSignIn();
    void refusesWhatItCannotPrint_data();
    void refusesWhatItCannotPrint();

private:
    // Shows the page at path, asks to print it, and prints it to file
    // with the pages chosen, answering the print dialog.
    void showAndPrint(const QString &path, const QString &file, int from = 0, int to = 0,
                      int copies = 1, bool landscape = false);

    std::unique_ptr<ShownPane> m_pane;
    LocalHttpServer m_server;
    QTemporaryDir m_temp;
    QTemporaryDir m_out;
    QByteArray m_report;
    QString m_policy;
};

void TestPdfPrinting::initTestCase()
{
    QVERIFY(m_temp.isValid() && m_out.isValid());
    // The engine and the copies use a temporary folder of this test's own.
    qputenv("TMPDIR", m_temp.path().toUtf8());
    m_policy = qEnvironmentVariable("XDG_CONFIG_DIRS") + QStringLiteral("/quorvil/browser.ini");
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_report = reportPdf();
    // Served as a reporting server would, with a name of its own.
    m_server.addPage("/report.pdf", m_report, "application/pdf",
                     "Content-Disposition: inline; filename=\"Quarterly report.pdf\"\r\n");
    m_server.addPage("/secret.pdf", m_report, "application/pdf");
    m_server.requireSignIn("/secret.pdf", "alice", "secret-password");
    m_server.addPage("/damaged.pdf", m_report.left(m_report.size() / 3), "application/pdf");
    m_server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");

    const QString plain = m_temp.filePath(QStringLiteral("plain.pdf"));
    const QString locked = m_temp.filePath(QStringLiteral("locked.pdf"));
    QVERIFY(writeFile(plain, m_report));
    QVERIFY(runTool(QStringLiteral("qpdf"),
                    {QStringLiteral("--encrypt"), QStringLiteral("user-password"),
                     QStringLiteral("owner-password"), QStringLiteral("256"), QStringLiteral("--"),
                     plain, locked}));
    m_server.addPage("/locked.pdf", readFile(locked), "application/pdf");
    QVERIFY(QFile::remove(plain) && QFile::remove(locked));

    // A page shown, and printed, loads no PDF library.
    setHomePage(m_server.url(QStringLiteral("/plain.html")).toString());
    ShownPane pane;
    QVERIFY(pane.goHomeAndWait());
    QVERIFY(!isLoaded(qtPdf));
    // Nor OpenSSL, which only a certificate the engine does not know brings in.
    QVERIFY(!isLoaded("libcrypto.so"));
    const QString file = m_out.filePath(QStringLiteral("html.pdf"));
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) { printToFile(dialog, file); });
    QWebEngineView *view = viewOf(pane.pane());
    QSignalSpy finished(view, &QWebEngineView::pdfPrintingFinished);
    emit view->page()->printRequested();
    QVERIFY(finished.wait(20000));
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(!isLoaded(qtPdf));
}

void TestPdfPrinting::cleanup()
{
    m_pane.reset();
    unloadAllWindows();
    QFile::remove(m_policy);
    // Nothing of the copies is left behind.
    QCOMPARE(QDir(m_temp.path()).entryList({QStringLiteral("quorvil-print-*")}, QDir::AllEntries),
             QStringList());
}

void TestPdfPrinting::showAndPrint(const QString &path, const QString &file, int from, int to,
                                   int copies, bool landscape)
{
    DialogDriver driver(DialogDriver::named(QStringLiteral("printDialog")),
                        [&](QDialog *dialog, int) {
                            choosePages(dialog, from, to, copies, landscape);
                            printToFile(dialog, file);
                        });
    // The copy is the program's, not a download the user is asked about.
    DialogDriver saving([](QDialog *dialog) { return qobject_cast<QFileDialog *>(dialog); },
                        [](QDialog *dialog, int) { dialog->reject(); });
    setHomePage(m_server.url(path).toString());
    m_pane = std::make_unique<ShownPane>();
    m_pane->pane().resize(800, 600);
    QVERIFY(m_pane->goHomeAndWait());
    QWebEngineView *view = viewOf(m_pane->pane());
    emit view->page()->printRequested();
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 10000);
    // The print runs in one go once the copy is in, so a file seen is whole.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(file)
            || !openDialogs(DialogDriver::named(QStringLiteral("printFailed"))).isEmpty(),
        20000);
    QCOMPARE(saving.seen(), 0);
}

void TestPdfPrinting::printsTheDocument_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("downloads");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("all pages") << 0 << 0 << 1 << false << true << QList<int>{1, 2};
    QTest::newRow("downloads forbidden") << 0 << 0 << 1 << false << false << QList<int>{1, 2};
    QTest::newRow("page 2") << 2 << 2 << 1 << false << true << QList<int>{2};
    QTest::newRow("page 2, twice") << 2 << 2 << 2 << false << true << QList<int>{2, 2};
    QTest::newRow("pages 2 to 9") << 2 << 9 << 1 << false << true << QList<int>{2};
    QTest::newRow("pages 1 to 2, landscape") << 1 << 2 << 1 << true << true << QList<int>{-1, -2};
}

// The report's own pages are printed, not the viewer's empty frame: all of
// them as the report's own bytes, or the pages chosen, drawn.
void TestPdfPrinting::printsTheDocument()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, landscape);
    QFETCH(bool, downloads);
    QFETCH(QList<int>, pages);
    if (!downloads)
        QVERIFY(writeFile(m_policy, "[Policy]\nDownloads=no\n"));
    const QString file =
        m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
    showAndPrint(QStringLiteral("/report.pdf"), file, from, to, copies, landscape);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(openDialogs(DialogDriver::named(QStringLiteral("printFailed"))).size(), 0);
    QVERIFY(isLoaded(qtPdf));
    QCOMPARE(printedPages(file), pages);
    if (from == 0) {
        QCOMPARE(readFile(file), m_report);
        const QString text = pdfText(file).simplified();
        QVERIFY2(text.contains(QStringLiteral("Quorvil page one alpha"))
                     && text.contains(QStringLiteral("Quorvil page two bravo")),
                 qPrintable(text));
    }
}

// A report behind a sign-in prints once the user signed in: the copy goes
// with the sign-in, and the user is not asked again.
void TestPdfPrinting::printsAfterSignIn()
{
    DialogDriver signIn(
        DialogDriver::named(QStringLiteral("SignInDialog")), [](QDialog *dialog, int) {
            dialog->findChild<QLineEdit *>(QStringLiteral("user"))
                ->setText(QStringLiteral("alice"));
            dialog->findChild<QLineEdit *>(QStringLiteral("password"))
                ->setText(QStringLiteral("secret-password"));
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        });
    const QString file = m_out.filePath(QStringLiteral("secret.pdf"));
    showAndPrint(QStringLiteral("/secret.pdf"), file);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readFile(file), m_report);
    const QString text = pdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Quorvil page two bravo")), qPrintable(text));
    QCOMPARE(signIn.seen(), 1);
    // The page, then the copy, each signed in; nothing more.
    QCOMPARE(m_server.signedInRequestsFor("/secret.pdf"), 2);
}

void TestPdfPrinting::refusesWhatItCannotPrint_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged") << "/damaged.pdf"
                             << "无法打印此 PDF 文件：文件已损坏，或不是 PDF 文件。";
    QTest::newRow("password") << "/locked.pdf"
                              << "无法打印此 PDF 文件：文件受密码保护。";
}

// A report that cannot be read says so over its window, and prints nothing.
void TestPdfPrinting::refusesWhatItCannotPrint()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    const QString file = m_out.filePath(path.mid(1));
    showAndPrint(path, file);
    if (QTest::currentTestFailed())
        return;
    const QList<QDialog *> failed = openDialogs(DialogDriver::named(QStringLiteral("printFailed")));
    QCOMPARE(failed.size(), 1);
    auto *box = qobject_cast<QMessageBox *>(failed.first());
    QVERIFY(box);
    QCOMPARE(box->text(), message);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QVERIFY(!QFileInfo::exists(file));
}

QUORVIL_TEST_MAIN(TestPdfPrinting)
#include "tst_pdfprinting.moc"
