/*
 * Checks that the engine's own viewer displays a PDF, opened directly or held in an embed or a
 * frame, and that saving it yields the same bytes. A local server hands out a report generated
 * once at the start; each data row opens it in a new pane and judges the display by sampling
 * colours from a grab of the view. A dialog driver runs throughout, recording the name each file
 * dialog proposes, so the test can tell both that viewing asks nothing and that saving asks once.
 */
#include "app/application.h"
#include "enginepane.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "shownpane.h"
#include "testmain.h"
#include "windowreset.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// A one-page report, written the way a reporting server would.
QByteArray reportPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer, which completes the PDF in the
        // buffer before its bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Quarterly report"));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(40);
        painter.setFont(font);
        painter.drawText(QPointF(500, 1500), QStringLiteral("Quorvil PDF 4711"));
    }
    return buffer.data();
}

// The share of the view's area inside rect drawn in a colour near color.
double shareOf(const QImage &image, const QRect &rect, QColor color)
{
    int near = 0;
    int all = 0;
    // Every fourth point each way is sampled: a strip of 800 by 50 gives 200 * 13 = 2600 points.
    for (int y = rect.top(); y < rect.bottom(); y += 4) {
        for (int x = rect.left(); x < rect.right(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            // Each channel may be off by up to 15, so a red of 0x32 (50) matches 35 to 65.
            if (qAbs(c.red() - color.red()) < 16 && qAbs(c.green() - color.green()) < 16
                && qAbs(c.blue() - color.blue()) < 16)
                ++near;
        }
    }
    // A rect too small to sample counts as no match instead of dividing by zero.
    return all ? double(near) / all : 0;
}

// The engine's viewer shows the document: its dark toolbar at the top, and
// the white page below.
bool viewerShowsPage(QWebEngineView *view)
{
    const QImage image = view->grab().toImage();
    // In a view 800 wide, the white patch spans x 400 to 599 and y 150 to 449, right of the middle
    // and below the toolbar. The shares stay under 1 to leave room for toolbar buttons and text.
    return shareOf(image, QRect(0, 0, view->width(), 50), QColor(0x32, 0x36, 0x39)) > 0.6
        && shareOf(image, QRect(view->width() / 2, 150, view->width() / 4, 300), Qt::white) > 0.8;
}

} // namespace

class TestPdfViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void showsPdf_data();
    void showsPdf();

private:
    LocalHttpServer m_server;
    QTemporaryDir m_home;
    QString m_downloads;
    QByteArray m_report;
};

void TestPdfViewer::initTestCase()
{
    QVERIFY(m_home.isValid());
    // HOME points to a temporary folder, so the saved report is looked for there and goes away
    // with the test.
    qputenv("HOME", m_home.path().toUtf8());
    m_downloads = m_home.filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(m_downloads));
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_report = reportPdf();
    m_server.addPage("/report.pdf", m_report, "application/pdf");
}

void TestPdfViewer::cleanup()
{
    unloadAllWindows();
}

void TestPdfViewer::showsPdf_data()
{
    QTest::addColumn<QByteArray>("page");
    // An empty page stands for opening the report itself, without a page around it.
    QTest::newRow("document") << QByteArray();
    QTest::newRow("embed") << QByteArrayLiteral(
        "<html><body style='margin:0'><embed src='/report.pdf' type='application/pdf'"
        " style='position:absolute;left:0;top:0;width:100%;height:100%'></body></html>");
    QTest::newRow("frame") << QByteArrayLiteral(
        "<html><body style='margin:0'><iframe src='/report.pdf' style='border:0;position:absolute;"
        "left:0;top:0;width:100%;height:100%'></iframe></body></html>");
}

// The engine's viewer shows a PDF report in a frame, an embed or as the page
// itself; saving the page saves the report itself, asked where like every
// download, and nothing else is asked.
void TestPdfViewer::showsPdf()
{
    QFETCH(QByteArray, page);
    m_server.addPage("/holder.html", page);
    const QString path =
        page.isEmpty() ? QStringLiteral("/report.pdf") : QStringLiteral("/holder.html");
    // Declared before the driver, whose handler appends to it by reference.
    QStringList proposed;
    DialogDriver driver(
        [](QDialog *dialog) { return qobject_cast<QFileDialog *>(dialog) != nullptr; },
        [&proposed](QDialog *dialog, int) {
            proposed.append(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text());
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        });
    setHomePage(m_server.url(path).toString());
    ShownPane pane;
    pane.pane().resize(800, 600);
    QVERIFY(pane.goHomeAndWait());
    QWebEngineView *view = viewOf(pane.pane());
    QTRY_VERIFY_WITH_TIMEOUT(viewerShowsPage(view), 10000);
    QCOMPARE(proposed, QStringList());
    // Only the row that opens the report directly goes on to the title and the saving.
    if (!page.isEmpty())
        return;
    QCOMPARE(view->title(), QStringLiteral("Quarterly report"));

    view->page()->triggerAction(QWebEnginePage::SavePage);
    const QString saved = QDir(m_downloads).filePath(QStringLiteral("report.pdf"));
    // The size of a file not there yet is 0, so this polls until the whole report is written; only
    // then are the bytes compared.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(saved).size(), m_report.size(), 10000);
    QCOMPARE(proposed, QStringList{QStringLiteral("report.pdf")});
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), m_report);
}

QUORVIL_TEST_MAIN(TestPdfViewer)
#include "tst_pdfviewer.moc"
