#include "app/application.h"
#include "app/windows.h"
#include "browser/browserpane.h"
#include "browser/homepage.h"
#include "browser/settings/settingsfiles.h"
#include "enginepane.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "main_window/form1.h"
#include "pageinput.h"
#include "shownpane.h"
#include "smalltmpfs.h"
#include "testmain.h"
#include "windowreset.h"
#include "writefile.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// Serves one large body slowly: a chunk at a time, and may drop the
// connection partway, as a server that fails does.
class SlowServer : public QTcpServer
{
public:
    struct Body
    {
        qint64 size = 0;
        qint64 chunk = mebibyte;
        int intervalMs = 50;
        qint64 dropAfter = -1;
        QByteArray name;
    };

    SlowServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/big.bin").arg(serverPort()));
    }
    void setBody(const Body &body) { m_body = body; }

private:
    void answer(QTcpSocket *socket)
    {
        if (socket->property("answered").toBool() || !socket->canReadLine())
            return;
        socket->setProperty("answered", true);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Disposition: attachment; filename=\""
                      + m_body.name + "\"\r\nContent-Length: " + QByteArray::number(m_body.size)
                      + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
        auto *timer = new QTimer(socket);
        const Body body = m_body;
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qint64(0)]() mutable {
            if (socket->bytesToWrite() > 4 * body.chunk)
                return;
            const qint64 end = body.dropAfter >= 0 ? body.dropAfter : body.size;
            const qint64 n = qMin(body.chunk, end - sent);
            socket->write(QByteArray(n, 'q'));
            sent += n;
            if (sent >= end) {
                timer->stop();
                if (body.dropAfter >= 0)
                    socket->abort();
                else
                    socket->disconnectFromHost();
            }
        });
        timer->start(body.intervalMs);
    }

    Body m_body;
};

// The question before a window with downloads on their way closes.
const QString runningQuestion = QStringLiteral("downloadsRunningQuestion");

// The save dialog, and the question it asks itself before it replaces a file.
bool savePrompt(QDialog *dialog)
{
    return qobject_cast<QFileDialog *>(dialog)
        || (qobject_cast<QMessageBox *>(dialog) && dialog->objectName() != runningQuestion);
}

// The folder no save may leave, whatever the code under test proposes, and
// the saves that would have.
QString sandbox;
QStringList escapes;

QString proposedName(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
}

// Saves under the name given, in the folder the dialog is in. A name that
// would put the file outside the test's folder is not saved: the dialog is
// cancelled and the test fails in cleanup().
void save(QWidget *widget, const QString &name = QString())
{
    auto *dialog = qobject_cast<QFileDialog *>(widget);
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name.isEmpty())
        edit->setText(name);
    const QString target = QDir::cleanPath(dialog->directory().absoluteFilePath(edit->text()));
    if (edit->text().isEmpty() || !target.startsWith(sandbox + QLatin1Char('/'))
        || QFileInfo(target).absolutePath()
            != QDir::cleanPath(dialog->directory().absolutePath())) {
        escapes.append(edit->text());
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

// Says 退出 to the question before a window with downloads closes.
void quit(QDialog *dialog, int)
{
    for (QAbstractButton *button : qobject_cast<QMessageBox *>(dialog)->buttons()) {
        if (button->text() == QStringLiteral("退出"))
            button->click();
    }
}

QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

// The row's button, when the user can see all of it: shown, and inside the
// part of the strip that is on screen.
bool buttonInView(QWidget *row, const QString &name)
{
    auto *button = row->findChild<QPushButton *>(name);
    if (!button || !button->isVisible())
        return false;
    QWidget *strip = row->window()->findChild<QWidget *>(QStringLiteral("downloadStrip"));
    const QRect shown(button->mapTo(strip, QPoint(0, 0)), button->size());
    return strip->rect().contains(shown)
        && button->visibleRegion().boundingRect() == button->rect();
}

QWidget *downloadRow(const QWidget &pane)
{
    const auto rows = pane.findChildren<QWidget *>(QStringLiteral("downloadRow"));
    return rows.isEmpty() ? nullptr : rows.last();
}

QString statusOf(const QWidget &pane)
{
    QWidget *row = downloadRow(pane);
    return row && row->isVisible() ? row->findChild<QLabel *>(QStringLiteral("status"))->text()
                                   : QString();
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The regular files below dir whose names contain marker, or which are the
// engine's partial downloads, up to a bounded number of entries looked at.
QStringList filesNamed(const QString &dir, const QString &marker)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    for (int seen = 0; it.hasNext() && seen < 200000; ++seen) {
        const QString path = it.next();
        if (it.fileName().contains(marker) || it.fileName().endsWith(QLatin1String(".crdownload")))
            found.append(path);
    }
    return found;
}

QByteArray clickLink(const QByteArray &link)
{
    return "<html><head><title>links</title></head><body>" + link
        + "<script>setTimeout(() => document.getElementById('a').click(), 50);</script>"
          "</body></html>";
}

} // namespace

class TestDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void savesWhereTheUserSays_data();
    void savesWhereTheUserSays();
    void proposesSafeNames_data();
    void proposesSafeNames();
    void neverOverwritesUnasked();
    void largeDownload_data();
    void largeDownload();
    void paneGoesWhileAsking();
    void manyDownloadsLeaveThePageItsRoom();
    void fromANewWindow_data();
    void fromANewWindow();
    void pageOfferingInALoop_data();
    void pageOfferingInALoop();
    void policyForbidsDownloads();
    void longNamesKeepTheButtonsInView();
    void fullDiskLeavesNothing_data();
    void fullDiskLeavesNothing();
    void closingAskesWhileDownloading();
    void popupsDownloadGoesOnInTheOpener();
    void manyAtOnceAreToldOnce();

private:
    QString downloads() const { return m_home.filePath(QStringLiteral("Downloads")); }
    // Loads a page that offers a download, and waits until it has.
    void offer(ShownPane &pane, const QByteArray &page);

    LocalHttpServer m_server;
    SlowServer m_slow;
    QTemporaryDir m_home;
};

void TestDownloads::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The desktop's download folder is $HOME/Downloads when the user has
    // named none; nothing may land in the real home.
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), downloads());
    sandbox = QDir::cleanPath(m_home.path());
    QVERIFY(m_server.start());
    QVERIFY(m_slow.listen(QHostAddress::LocalHost, 0));
}

void TestDownloads::init()
{
    QDir(downloads()).removeRecursively();
    QVERIFY(QDir().mkpath(downloads()));
    QSettings(SettingsFiles::user(), QSettings::IniFormat).remove(QStringLiteral("DownloadFolder"));
}

void TestDownloads::cleanup()
{
    // A question left open would hold up unloading.
    DialogDriver quits(DialogDriver::named(runningQuestion), quit);
    unloadAllWindows();
    for (QWidget *popup : popupWindows())
        delete popup;
    QVERIFY2(std::exchange(escapes, QStringList()).isEmpty(),
             "the code proposed a name outside its folder, which was not saved");
}

void TestDownloads::offer(ShownPane &pane, const QByteArray &page)
{
    m_server.addPage("/offer.html", page);
    setHomePage(m_server.url(QStringLiteral("/offer.html")).toString());
    pane.pane().resize(800, 600);
    QVERIFY(pane.goHomeAndWait());
}

void TestDownloads::savesWhereTheUserSays_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<bool>("savePage");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chosenFolder");
    m_server.addPage("/report", "a,b\n1,2\n", "text/csv",
                     "Content-Disposition: attachment; filename=\"report.csv\"\r\n");
    m_server.addPage("/page.html", "<p>linked page</p>");
    m_server.addPage("/files/report.pdf", "%PDF-1.4 not really", "application/pdf",
                     "Content-Disposition: attachment\r\n");
    m_server.addPage("/files/reports.zip", "PK\x05\x06", "application/zip");
    // clang-format off
    QTest::newRow("attachment") << QByteArrayLiteral("<a id='a' href='/report'>r</a>") << false << "report.csv" << false;
    QTest::newRow("download link") << QByteArrayLiteral("<a id='a' href='/page.html' download='saved.html'>r</a>") << false << "saved.html" << false;
    QTest::newRow("pdf attachment") << QByteArrayLiteral("<a id='a' href='/files/report.pdf'>r</a>") << false << "report.pdf" << false;
    QTest::newRow("zip link") << QByteArrayLiteral("<a id='a' href='/files/reports.zip'>r</a>") << false << "reports.zip" << false;
    QTest::newRow("save page") << QByteArrayLiteral("links") << true << "links.mhtml" << false;
    QTest::newRow("save page, Chinese title") << QByteArrayLiteral("报表 2024/06/30：上海") << true << "报表 2024_06_30：上海.mhtml" << false;
    QTest::newRow("save page, no title") << QByteArray() << true << "offer.mhtml" << false;
    QTest::newRow("the user's folder") << QByteArrayLiteral("<a id='a' href='/report'>r</a>") << false << "report.csv" << true;
    // clang-format on
}

// A download asks where to go, proposing the desktop's download folder and
// the server's name; it is saved there, and the strip says so.
void TestDownloads::savesWhereTheUserSays()
{
    QFETCH(QByteArray, link);
    QFETCH(bool, savePage);
    QFETCH(QString, name);
    QFETCH(bool, chosenFolder);
    // The folder the user chose in the options, in [General] of browser.ini.
    const QString target = chosenFolder ? m_home.filePath(QStringLiteral("报表")) : downloads();
    QVERIFY(QDir().mkpath(target));
    if (chosenFolder)
        QSettings(SettingsFiles::user(), QSettings::IniFormat)
            .setValue(QStringLiteral("DownloadFolder"), target);
    QString title, folder, proposed;
    bool windowModal = false;
    DialogDriver driver(savePrompt, [&](QDialog *dialog, int) {
        title = dialog->windowTitle();
        folder = qobject_cast<QFileDialog *>(dialog)->directory().absolutePath();
        proposed = proposedName(dialog);
        windowModal = dialog->windowModality() == Qt::WindowModal;
        save(dialog);
    });
    ShownPane pane;
    // For a saved page, link is the page's title.
    offer(pane,
          savePage ? "<html><head><title>" + link + "</title></head><body>p</body></html>"
                   : clickLink(link));
    if (savePage)
        viewOf(pane.pane())->page()->triggerAction(QWebEnginePage::SavePage);

    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("完成"), 10000);
    QCOMPARE(driver.seen(), 1);
    QCOMPARE(title, QStringLiteral("保存文件"));
    QVERIFY(windowModal);
    QCOMPARE(folder, target);
    QCOMPARE(proposed, name);
    QCOMPARE(filesIn(target), QStringList{name});
    QVERIFY(QFileInfo(QDir(target).filePath(name)).size() > 0);
    QWidget *row = downloadRow(pane.pane());
    QCOMPARE(row->findChild<QLabel *>(QStringLiteral("name"))->text(), name);
    QVERIFY(row->findChild<QPushButton *>(QStringLiteral("openFolder"))->isVisible());
    QVERIFY(!row->findChild<QPushButton *>(QStringLiteral("cancel"))->isVisible());
    // The strip takes its room below the page, not over it.
    auto *strip = pane.pane().findChild<QWidget *>(QStringLiteral("downloadStrip"));
    QVERIFY(strip->geometry().top() >= viewOf(pane.pane())->geometry().bottom());

    // Closing the last row puts the strip away.
    QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("close")), Qt::LeftButton);
    QTRY_VERIFY(!strip->isVisible());
}

void TestDownloads::proposesSafeNames_data()
{
    QTest::addColumn<QByteArray>("disposition");
    QTest::addColumn<QString>("name");
    const QByteArray longName = QByteArray(300, 'r') + ".csv";
    const QString longSafe = QString(200 - 4, u'r') + QStringLiteral(".csv");
    // clang-format off
    QTest::newRow("parent folders") << QByteArrayLiteral("attachment; filename=\"../../.bashrc\"") << "_.._.bashrc";
    QTest::newRow("folder in name") << QByteArrayLiteral("attachment; filename=\"a/b.txt\"") << "a_b.txt";
    QTest::newRow("backslash") << QByteArrayLiteral("attachment; filename=\"a\\\\b.txt\"") << "a_b.txt";
    QTest::newRow("right-to-left override") << QByteArrayLiteral("attachment; filename*=UTF-8''x%E2%80%AEgpj.exe") << "x_gpj.exe";
    QTest::newRow("control characters") << QByteArrayLiteral("attachment; filename*=UTF-8''a%01%1Fb.txt") << "a__b.txt";
    QTest::newRow("300 characters") << "attachment; filename=\"" + longName + "\"" << longSafe;
    QTest::newRow("Chinese, cut at a character") << QByteArrayLiteral("attachment; filename*=UTF-8''") + QString(100, u'报').toUtf8().toPercentEncoding() + ".csv" << QString(65, u'报') + ".csv";
    QTest::newRow("astral character at the cut") << QByteArrayLiteral("attachment; filename*=UTF-8''") + (QString(193, u'a') + QString::fromUcs4(U"\U00020000") + QStringLiteral("bbbb")).toUtf8().toPercentEncoding() + ".csv" << QString(193, u'a') + ".csv";
    QTest::newRow("GBK bytes") << "attachment; filename=\"" + gbk(QStringLiteral("季度报告.xls")) + "\"" << "季度报告.xls";
    QTest::newRow("GBK bytes with a slash") << "attachment; filename=\"" + gbk(QStringLiteral("报表/季度.xls")) + "\"" << "报表_季度.xls";
    QTest::newRow("UTF-8 bytes") << "attachment; filename=\"" + QStringLiteral("季度报告.xls").toUtf8() + "\"" << "季度报告.xls";
    QTest::newRow("RFC 5987, Latin letters") << QByteArrayLiteral("attachment; filename*=UTF-8''M%C3%BCller%20A%C3%A7%C3%A3o.txt") << "Müller Ação.txt";
    QTest::newRow("RFC 5987 over GBK bytes") << "attachment; filename=\"" + gbk(QStringLiteral("旧.xls")) + "\"; filename*=UTF-8''%E6%96%B0.xls" << "新.xls";
    QTest::newRow("only dots") << QByteArrayLiteral("attachment; filename=\"....\"") << "下载";
    QTest::newRow("empty") << QByteArrayLiteral("attachment; filename=\"\"") << "named";
    // clang-format on
}

// Whatever the server calls the file, the dialog proposes a plain name in
// the folder: no path, no hidden file, nothing that shows the name reversed,
// at most 200 bytes, never empty.
void TestDownloads::proposesSafeNames()
{
    QFETCH(QByteArray, disposition);
    QFETCH(QString, name);
    m_server.addPage("/named", "data", "application/octet-stream",
                     "Content-Disposition: " + disposition + "\r\n");
    QString proposed;
    QString folder;
    DialogDriver driver(savePrompt, [&](QDialog *dialog, int) {
        proposed = proposedName(dialog);
        folder = qobject_cast<QFileDialog *>(dialog)->directory().absolutePath();
        save(dialog);
    });
    ShownPane pane;
    offer(pane, clickLink("<a id='a' href='/named'>n</a>"));
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("完成"), 10000);
    QCOMPARE(proposed, name);
    QVERIFY(proposed.toUtf8().size() <= 200);
    QCOMPARE(filesIn(downloads()), QStringList{name});
    QCOMPARE(folder, downloads());
}

// An existing file is replaced only when the user says so in the dialog's
// own question, and a cancelled dialog saves nothing.
void TestDownloads::neverOverwritesUnasked()
{
    m_server.addPage("/report", "new", "text/csv",
                     "Content-Disposition: attachment; filename=\"report.csv\"\r\n");
    const QString existing = QDir(downloads()).filePath(QStringLiteral("report.csv"));
    QVERIFY(writeFile(existing, "old"));
    QStringList asked;
    bool windowModal = true;
    int dialogs = 0;
    DialogDriver driver(savePrompt, [&](QDialog *dialog, int) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            asked.append(box->text());
            windowModal = windowModal && box->windowModality() == Qt::WindowModal;
            // Enter the first time, which keeps the file: the save dialog
            // asks again; yes the second.
            if (asked.size() == 1)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(QMessageBox::Yes)->click();
            return;
        }
        ++dialogs;
        if (dialogs == 1) {
            QMetaObject::invokeMethod(qobject_cast<QDialog *>(dialog), &QDialog::reject,
                                      Qt::QueuedConnection);
            return;
        }
        // After the first no the dialog asks where again.
        save(dialog);
    });
    ShownPane pane;
    offer(pane, clickLink("<a id='a' href='/report'>r</a>"));
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 10000);
    QTest::qWait(500);
    QCOMPARE(filesIn(downloads()), QStringList{QStringLiteral("report.csv")});
    QCOMPARE(QFileInfo(existing).size(), 3);
    QVERIFY(!downloadRow(pane.pane()));

    viewOf(pane.pane())
        ->page()
        ->runJavaScript(QStringLiteral("document.getElementById('a').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("完成"), 10000);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(dialogs, 3);
    QVERIFY(windowModal);
    QVERIFY2(asked.first().contains(QStringLiteral("report.csv")), qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(QStringLiteral("替换")), qPrintable(asked.first()));
    QCOMPARE(filesIn(downloads()), QStringList{QStringLiteral("report.csv")});
    QFile saved(existing);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("new"));
}

void TestDownloads::largeDownload_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("replacing");
    QTest::newRow("completes") << QStringLiteral("完成") << false;
    QTest::newRow("cancelled") << QStringLiteral("已取消") << false;
    QTest::newRow("server fails") << QStringLiteral("下载失败：服务器发来的文件不完整") << false;
    QTest::newRow("replacing, cancelled") << QStringLiteral("已取消") << true;
    QTest::newRow("replacing, server fails")
        << QStringLiteral("下载失败：服务器发来的文件不完整") << true;
}

// A large body sent slowly shows how far it is; cancelled or failed, it
// leaves no part of itself behind.
void TestDownloads::largeDownload()
{
    QFETCH(QString, end);
    QFETCH(bool, replacing);
    const QString existing = QDir(downloads()).filePath(QStringLiteral("big-report.bin"));
    if (replacing)
        QVERIFY(writeFile(existing, "old"));
    SlowServer::Body body;
    body.size = 50 * mebibyte;
    body.chunk = mebibyte;
    body.intervalMs = 40;
    body.name = "big-report.bin";
    if (end.startsWith(QStringLiteral("下载失败")))
        body.dropAfter = 20 * mebibyte;
    m_slow.setBody(body);
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Yes)->click();
        else
            save(dialog);
    });
    ShownPane pane;
    offer(pane, clickLink("<a id='a' href='" + m_slow.url().toEncoded() + "'>b</a>"));

    QTRY_VERIFY_WITH_TIMEOUT(statusOf(pane.pane()).contains(QLatin1Char('%')), 10000);
    QWidget *row = downloadRow(pane.pane());
    auto *progress = row->findChild<QProgressBar *>();
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 10000);
    const QString midway = statusOf(pane.pane());
    QVERIFY2(progress->value() < 100, qPrintable(midway));
    QVERIFY2(midway.contains(QStringLiteral("/ 50.0 MB")), qPrintable(midway));
    QVERIFY2(midway.contains(QStringLiteral("/秒")), qPrintable(midway));
    if (end == QStringLiteral("已取消"))
        QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), end, 20000);
    qInfo("midway: %s", qPrintable(midway));
    // One question, and one row that follows the download to its end.
    QCOMPARE(driver.seen(), replacing ? 2 : 1);
    QCOMPARE(pane.pane().findChildren<QWidget *>(QStringLiteral("downloadRow")).size(), 1);
    if (end == QStringLiteral("完成")) {
        QCOMPARE(filesIn(downloads()), QStringList{QStringLiteral("big-report.bin")});
        QCOMPARE(QFileInfo(QDir(downloads()).filePath(QStringLiteral("big-report.bin"))).size(),
                 50 * mebibyte);
    } else {
        // Nothing of the download is left, and a file it was to replace is
        // as it was.
        QTest::qWait(500);
        QCOMPARE(filesIn(downloads()),
                 replacing ? QStringList{QStringLiteral("big-report.bin")} : QStringList());
        QCOMPARE(QFileInfo(existing).size(), replacing ? 3 : 0);
    }
}

// The pane may go while its save dialog waits for an answer: the dialog goes
// with it, nothing is saved, and the engine carries on.
void TestDownloads::paneGoesWhileAsking()
{
    m_server.addPage("/report", "a,b\n", "text/csv",
                     "Content-Disposition: attachment; filename=\"report.csv\"\r\n");
    {
        auto *pane = new BrowserPane;
        const QPointer<BrowserPane> guard(pane);
        DialogDriver goes(savePrompt, [&guard](QDialog *, int) { delete guard.data(); });
        m_server.addPage("/offer.html", clickLink("<a id='a' href='/report'>r</a>"));
        setHomePage(m_server.url(QStringLiteral("/offer.html")).toString());
        pane->resize(800, 600);
        pane->show();
        pane->GoHome();
        QTRY_VERIFY_WITH_TIMEOUT(goes.seen() == 1 && !guard, 30000);
        QTest::qWait(500);
        QCOMPARE(goes.seen(), 1);
        QCOMPARE(filesIn(downloads()), QStringList());
    }

    DialogDriver saves(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane fresh;
    offer(fresh, clickLink("<a id='a' href='/report'>r</a>"));
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(fresh.pane()), QStringLiteral("完成"), 10000);
    QCOMPARE(filesIn(downloads()), QStringList{QStringLiteral("report.csv")});
}

// A dozen reports saved one after another leave the page most of its room:
// the strip shows three rows, scrolled to the newest, and shrinks as rows
// are closed.
void TestDownloads::manyDownloadsLeaveThePageItsRoom()
{
    for (int i = 0; i < 6; ++i)
        m_server.addPage("/r" + QByteArray::number(i), "a,b\n", "text/csv",
                         "Content-Disposition: attachment; filename=\"r" + QByteArray::number(i)
                             + ".csv\"\r\n");
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane pane;
    offer(pane,
          "<html><head><title>reports</title></head><body><script>"
          "setTimeout(() => { for (let i = 0; i < 6; i++) {"
          " const a = document.createElement('a'); a.href = '/r' + i; a.download = '';"
          " document.body.appendChild(a); a.click(); } }, 50);</script></body></html>");
    const auto rows = [&pane] {
        return pane.pane().findChildren<QWidget *>(QStringLiteral("downloadRow"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 6, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("完成"), 10000);
    QCOMPARE(filesIn(downloads()).size(), 6);
    auto *strip = pane.pane().findChild<QWidget *>(QStringLiteral("downloadStrip"));
    QWebEngineView *view = viewOf(pane.pane());
    const int rowHeight = rows().first()->height();
    QTRY_COMPARE_WITH_TIMEOUT(rows().last()->visibleRegion().boundingRect(), rows().last()->rect(),
                              5000);
    QVERIFY2(strip->height() < 4 * rowHeight,
             qPrintable(QStringLiteral("strip %1, row %2").arg(strip->height()).arg(rowHeight)));
    QCOMPARE(view->height() + strip->height(), pane.pane().height());
    QVERIFY(rows().first()->visibleRegion().isEmpty());

    const int tallest = strip->height();
    for (int left = 5; left >= 1; --left) {
        QTest::mouseClick(rows().last()->findChild<QPushButton *>(QStringLiteral("close")),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), left, 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(strip->height() < tallest - rowHeight, 5000);
    QCOMPARE(view->height() + strip->height(), pane.pane().height());
}

void TestDownloads::fromANewWindow_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("popupKept");
    QTest::addColumn<bool>("forbidden");
    QTest::newRow("link to the file") << QByteArrayLiteral("/report") << false << false;
    QTest::newRow("pop-up with a page") << QByteArrayLiteral("/popup.html") << true << false;
    QTest::newRow("link to the file, forbidden") << QByteArrayLiteral("/report") << false << true;
}

// A link that opens a report in a new window opens a window with nothing to
// show: the report is asked about over the page with the link, follows in
// its strip, and the empty window closes. A pop-up that shows a page keeps
// its own downloads. Where downloads are forbidden, the page with the link
// says so.
void TestDownloads::fromANewWindow()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, popupKept);
    QFETCH(bool, forbidden);
    const QString policy =
        qEnvironmentVariable("XDG_CONFIG_DIRS") + QStringLiteral("/quorvil/browser.ini");
    if (forbidden)
        QVERIFY(writeFile(policy, "[Policy]\nDownloads=false\n"));
    const auto removePolicy = qScopeGuard([&policy] { QFile::remove(policy); });
    m_server.addPage("/report", "a,b\n", "text/csv",
                     "Content-Disposition: attachment; filename=\"report.csv\"\r\n");
    m_server.addPage("/popup.html", clickLink("<a id='a' href='/report'>r</a>"));
    QString askedOver;
    DialogDriver driver(savePrompt, [&askedOver](QDialog *dialog, int) {
        askedOver = dialog->parentWidget()->window()->objectName();
        save(dialog);
    });
    ShownPane pane;
    pane.pane().setObjectName(QStringLiteral("portal"));
    offer(pane,
          "<html><head><title>portal</title></head><body style='margin:0'><a href='" + target
              + "' target='_blank' style='position:fixed; left:0; top:0; width:100%;"
                " height:100%; display:block'>r</a></body></html>");
    QVERIFY(clickAt(viewOf(pane.pane()), QPoint(100, 100)));
    if (forbidden) {
        const auto notice = [&pane] {
            return pane.pane().findChild<QLabel *>(QStringLiteral("downloadNotice"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(notice() && notice()->isVisible(), 10000);
        QCOMPARE(notice()->text(), QStringLiteral("此浏览器不保存文件：report.csv"));
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 0, 5000);
        QCOMPARE(driver.seen(), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 1, 10000);
    QCOMPARE(askedOver, popupKept ? QStringLiteral("popupWindow") : QStringLiteral("portal"));
    QWidget *shows = &pane.pane();
    if (popupKept) {
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, 5000);
        shows = popupWindows().constFirst();
    }
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(*shows), QStringLiteral("完成"), 10000);
    QCOMPARE(filesIn(downloads()), QStringList{QStringLiteral("report.csv")});
    QTest::qWait(300);
    QCOMPARE(popupWindows().size(), popupKept ? 1 : 0);
}

void TestDownloads::pageOfferingInALoop_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("attachment") << QByteArrayLiteral("<a id='a' href='/report'>r</a>");
    QTest::newRow("download link")
        << QByteArrayLiteral("<a id='a' href='/page.html' download='saved.html'>r</a>");
}

// A page that offers a file again and again, told no each time, is asked
// about twice, then not for a second, then not for two: it cannot keep its
// window behind save dialogs. A file saved starts it anew.
void TestDownloads::pageOfferingInALoop()
{
    QFETCH(QByteArray, link);
    m_server.addPage("/report", "a,b\n", "text/csv",
                     "Content-Disposition: attachment; filename=\"report.csv\"\r\n");
    m_server.addPage("/page.html", "<p>linked page</p>");
    bool saveNext = false;
    DialogDriver driver(savePrompt, [&saveNext](QDialog *dialog, int) {
        if (std::exchange(saveNext, false))
            save(dialog);
        else
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    ShownPane pane;
    offer(pane,
          "<html><head><title>nagging</title></head><body>" + link
              + "<script>setInterval(() => document.getElementById('a').click(), 100);"
                "</script></body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 2, 10000);
    QTest::qWait(700);
    QCOMPARE(driver.seen(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 3, 5000);
    QTest::qWait(1500);
    QCOMPARE(driver.seen(), 3);
    QCOMPARE(driver.mostAtOnce(), 1);
    QCOMPARE(filesIn(downloads()), QStringList());

    // Once the quiet is over, the next file offered is saved; then the
    // page is asked about at once again.
    saveNext = true;
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 4, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("完成"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(driver.seen(), 6, 2000);

    // The engine's download request crashes on a page that has gone
    // before the server answered, so the loop ends while the page is there.
    viewOf(pane.pane())
        ->page()
        ->runJavaScript(QStringLiteral("for (let i = 0; i < 10000; i++) clearInterval(i);"
                                       " document.title = 'stopped';"));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(pane.pane()), QStringLiteral("stopped"), 5000);
    QTest::qWait(500);
}

// Where the administrator forbids downloads, nothing is asked and nothing is
// saved; the page says so in a notice that stays long enough to be read.
void TestDownloads::policyForbidsDownloads()
{
    const QString policy =
        qEnvironmentVariable("XDG_CONFIG_DIRS") + QStringLiteral("/quorvil/browser.ini");
    QVERIFY(writeFile(policy, "[Policy]\nDownloads=false\n"));
    m_server.addPage("/quorvil-probe.bin", QByteArray(100000, 'x'), "application/octet-stream",
                     "Content-Disposition: attachment; filename=\"quorvil-probe.bin\"\r\n");
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane pane;
    offer(pane, clickLink("<a id='a' href='/quorvil-probe.bin'>x</a>"));

    const auto notice = [&pane]() -> QLabel * {
        const auto labels = pane.pane().findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("此浏览器")))
                return label;
        }
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(notice(), 10000);
    QCOMPARE(notice()->text(), QStringLiteral("此浏览器不保存文件：quorvil-probe.bin"));
    QTest::qWait(2000);
    QVERIFY2(notice(), "the notice went before it could be read");
    QCOMPARE(driver.seen(), 0);
    QVERIFY(!downloadRow(pane.pane()));

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList written;
    for (const QString &dir : {m_home.path(), QFileInfo(data).path(), QDir::tempPath(),
                               QWebEngineProfile::defaultProfile()->downloadPath()})
        written += filesNamed(dir, QStringLiteral("quorvil-probe"));
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
    QVERIFY(QFile::remove(policy));
}

// Names far longer than the strip (the longest the browser proposes, 200
// bytes, in letters and in Chinese) are cut in their middle, and every row
// keeps its buttons in view, a running download its "取消", whatever the
// width of the window.
void TestDownloads::longNamesKeepTheButtonsInView()
{
    const QString latin = QString(250, u'a') + QStringLiteral(".tar.gz");
    const QString chinese = QString(300, u'报') + QStringLiteral(".xlsx");
    m_server.addPage("/latin", "x", "application/gzip",
                     "Content-Disposition: attachment; filename=\"" + latin.toUtf8() + "\"\r\n");
    m_server.addPage("/chinese", "x", "application/octet-stream",
                     "Content-Disposition: attachment; filename*=UTF-8''"
                         + chinese.toUtf8().toPercentEncoding() + "\r\n");
    m_server.addPage("/short", "x", "text/csv",
                     "Content-Disposition: attachment; filename=\"r.csv\"\r\n");
    SlowServer::Body body;
    body.size = 400 * mebibyte;
    body.intervalMs = 100;
    body.name = QString(250, u'b').toUtf8() + ".iso";
    m_slow.setBody(body);
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane pane;
    offer(pane,
          "<html><head><title>long</title></head><body><script>"
          "const links = ['/latin', '/chinese', '/short', '"
              + m_slow.url().toEncoded()
              + "'];"
                "links.forEach((href, i) => setTimeout(() => {"
                " const a = document.createElement('a'); a.href = href; a.download = '';"
                " document.body.appendChild(a); a.click(); }, 50 + 300 * i));"
                "</script></body></html>");
    const auto rows = [&pane] {
        return pane.pane().findChildren<QWidget *>(QStringLiteral("downloadRow"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 4, 20000);
    const auto done = [&rows] {
        const auto all = rows();
        return std::count_if(all.cbegin(), all.cend(), [](QWidget *row) {
            return row->findChild<QLabel *>(QStringLiteral("status"))->text()
                == QStringLiteral("完成");
        });
    };
    QTRY_COMPARE_WITH_TIMEOUT(done(), 3, 10000);
    auto *strip = pane.pane().findChild<QWidget *>(QStringLiteral("downloadStrip"));
    // The strip shows three rows; the first scrolls.
    auto *area = strip->findChild<QScrollArea *>();

    for (int width : {1000, 640, 420, 320}) {
        pane.pane().resize(width, 600);
        for (QWidget *row : rows()) {
            // The strip scrolls to its newest row whenever its rows change.
            QTRY_VERIFY_WITH_TIMEOUT((area->ensureWidgetVisible(row, 0, 0),
                                      row->visibleRegion().boundingRect() == row->rect()),
                                     2000);
            const auto *name = row->findChild<QLabel *>(QStringLiteral("name"));
            const QString shown = name->text();
            const QString whole = name->toolTip();
            const QString where = QStringLiteral("%1 px: %2").arg(width).arg(shown);
            QVERIFY2(row->width() <= strip->width(), qPrintable(where));
            if (whole.toUtf8().size() > 100) {
                // Cut in the middle: its start and, with room for a few
                // letters of the rest, its extension show.
                QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(where));
                QVERIFY2(shown.front() == whole.front(), qPrintable(where));
                if (width >= 420)
                    QVERIFY2(shown.endsWith(whole.mid(whole.lastIndexOf(QLatin1Char('.')))),
                             qPrintable(where));
            } else {
                QCOMPARE(shown, QStringLiteral("r.csv"));
            }
            if (whole.endsWith(QStringLiteral(".iso"))) {
                QVERIFY2(buttonInView(row, QStringLiteral("cancel")), qPrintable(where));
            } else {
                QVERIFY2(buttonInView(row, QStringLiteral("openFolder")), qPrintable(where));
                QVERIFY2(buttonInView(row, QStringLiteral("close")), qPrintable(where));
            }
        }
    }
    QWidget *running = rows().last();
    area->ensureWidgetVisible(running, 0, 0);
    QTest::mouseClick(running->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("已取消"), 10000);
}

void TestDownloads::fullDiskLeavesNothing_data()
{
    QTest::addColumn<bool>("fromPopup");
    QTest::newRow("from the pane") << false;
    QTest::newRow("from a pop-up closed midway") << true;
}

// A download into a full disk says so and leaves nothing of itself behind,
// nor does one from a pop-up closed while it was on its way: the engine
// keeps the part it wrote when the disk runs full. The disk is a 10 MiB
// tmpfs of the test's own.
void TestDownloads::fullDiskLeavesNothing()
{
    QFETCH(bool, fromPopup);
    const QString disk = m_home.filePath(QStringLiteral("full"));
    const SmallTmpfs mounted(disk, 10 * mebibyte);
    if (!mounted.isMounted())
        QSKIP(qPrintable(mounted.problem()));
    QSettings(SettingsFiles::user(), QSettings::IniFormat)
        .setValue(QStringLiteral("DownloadFolder"), disk);
    SlowServer::Body body;
    body.size = 50 * mebibyte;
    body.intervalMs = fromPopup ? 100 : 10;
    body.name = "archive.bin";
    m_slow.setBody(body);
    const QByteArray link = clickLink("<a id='a' href='" + m_slow.url().toEncoded() + "'>b</a>");
    m_server.addPage("/popup.html", link);
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane pane;
    if (fromPopup) {
        offer(pane,
              "<html><head><title>portal</title></head><body style='margin:0'><a"
              " href='/popup.html' target='_blank' style='position:fixed; left:0; top:0;"
              " width:100%; height:100%; display:block'>r</a></body></html>");
        QVERIFY(clickAt(viewOf(pane.pane()), QPoint(100, 100)));
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, 10000);
        QWidget *popup = popupWindows().constFirst();
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(*popup).contains(QLatin1Char('%')), 10000);
        popup->close();
        QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 0, 5000);
        // Long enough for the rest to fill the disk.
        QTest::qWait(3000);
    } else {
        offer(pane, link);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("下载失败：磁盘空间不足"),
                                  20000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(disk), QStringList(), 5000);
    QTest::qWait(500);
    QCOMPARE(filesIn(disk), QStringList());
}

// Closing the main window while a download is on its way asks first, with
// "取消" the default: Enter keeps the window and the download; "退出"
// cancels the download, leaves nothing of it, and the window closes as it
// always does.
void TestDownloads::closingAskesWhileDownloading()
{
    SlowServer::Body body;
    body.size = 400 * mebibyte;
    body.intervalMs = 100;
    body.name = "big-report.bin";
    m_slow.setBody(body);
    DialogDriver saves([](QDialog *dialog) { return qobject_cast<QFileDialog *>(dialog); },
                       [](QDialog *dialog, int) { save(dialog); });
    QStringList asked;
    QString defaultButton;
    bool windowModal = false;
    DialogDriver question(DialogDriver::named(runningQuestion), [&](QDialog *dialog, int index) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        asked.append(box->text());
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        windowModal = box->windowModality() == Qt::WindowModal;
        if (index == 0) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        quit(dialog, index);
    });
    m_server.addPage("/offer.html",
                     clickLink("<a id='a' href='" + m_slow.url().toEncoded() + "'>b</a>"));
    setHomePage(m_server.url(QStringLiteral("/offer.html")).toString());
    Windows &windows = Windows::instance();
    windows.Form1.show();
    auto *pane = windows.Form1.get()->findChild<BrowserPane *>(QStringLiteral("Web1"));
    QVERIFY(pane);
    pane->GoHome();
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(*pane).contains(QLatin1Char('%')), 30000);

    windows.Form1.get()->close();
    QCOMPARE(asked, QStringList{QStringLiteral("有 1 个下载正在进行。仍要退出吗？")});
    QCOMPARE(defaultButton, QStringLiteral("取消"));
    QVERIFY(windowModal);
    processDeletes();
    QVERIFY(windows.Form1.isLoaded());
    QVERIFY(windows.Form1.get()->isVisible());
    QVERIFY(downloadRow(*pane)->findChild<QPushButton *>(QStringLiteral("cancel"))->isVisible());
    QCOMPARE(filesIn(downloads()).size(), 1);

    windows.Form1.get()->close();
    QCOMPARE(asked.size(), 2);
    processDeletes();
    QVERIFY(!windows.Form1.isLoaded());
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(downloads()), QStringList(), 5000);
    QTest::qWait(500);
    QCOMPARE(filesIn(downloads()), QStringList());

    // With nothing on its way, the window closes unasked.
    m_server.addPage("/report", "a,b\n", "text/csv",
                     "Content-Disposition: attachment; filename=\"report.csv\"\r\n");
    m_server.addPage("/offer.html", clickLink("<a id='a' href='/report'>r</a>"));
    windows.Form1.show();
    pane = windows.Form1.get()->findChild<BrowserPane *>(QStringLiteral("Web1"));
    pane->GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(*pane), QStringLiteral("完成"), 30000);
    windows.Form1.get()->close();
    processDeletes();
    QVERIFY(!windows.Form1.isLoaded());
    QCOMPARE(asked.size(), 2);
}

// A download from a pop-up goes on in the strip of the window that opened
// the pop-up once the pop-up is closed, to its end.
void TestDownloads::popupsDownloadGoesOnInTheOpener()
{
    SlowServer::Body body;
    body.size = 24 * mebibyte;
    body.intervalMs = 100;
    body.name = "from-popup.bin";
    m_slow.setBody(body);
    m_server.addPage("/popup.html",
                     clickLink("<a id='a' href='" + m_slow.url().toEncoded() + "'>b</a>"));
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane pane;
    offer(pane,
          "<html><head><title>portal</title></head><body style='margin:0'><a href='/popup.html'"
          " target='_blank' style='position:fixed; left:0; top:0; width:100%; height:100%;"
          " display:block'>r</a></body></html>");
    QVERIFY(clickAt(viewOf(pane.pane()), QPoint(100, 100)));
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 1, 10000);
    QWidget *popup = popupWindows().constFirst();
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(*popup).contains(QLatin1Char('%')), 10000);
    QVERIFY(!downloadRow(pane.pane()));

    // Nothing to ask: the download goes on.
    DialogDriver asked(DialogDriver::named(runningQuestion), quit);
    popup->close();
    QCOMPARE(asked.seen(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(popupWindows().size(), 0, 5000);
    QWidget *row = downloadRow(pane.pane());
    QVERIFY2(row, "the download has no row left");
    QVERIFY(buttonInView(row, QStringLiteral("cancel")));
    QCOMPARE(row->findChild<QLabel *>(QStringLiteral("name"))->text(),
             QStringLiteral("from-popup.bin"));
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane.pane()), QStringLiteral("完成"), 20000);
    QCOMPARE(QFileInfo(QDir(downloads()).filePath(QStringLiteral("from-popup.bin"))).size(),
             24 * mebibyte);
    QCOMPARE(driver.seen(), 1);
}

// The engine takes ten downloads a second from a page and drops the others
// without a word: of 30 started by one click, ten are offered, and the page
// says once that it tried to download more.
void TestDownloads::manyAtOnceAreToldOnce()
{
    for (int i = 0; i < 60; ++i)
        m_server.addPage("/m" + QByteArray::number(i), "a,b\n", "text/csv",
                         "Content-Disposition: attachment; filename=\"m" + QByteArray::number(i)
                             + ".csv\"\r\n");
    DialogDriver driver(savePrompt, [](QDialog *dialog, int) { save(dialog); });
    ShownPane pane;
    offer(pane,
          "<html><head><title>many</title></head><body><button id='all'>all</button><script>"
          "function all(first) { for (let i = first; i < first + 30; i++) {"
          " const a = document.createElement('a'); a.href = '/m' + i; a.download = '';"
          " document.body.appendChild(a); a.click(); } }"
          "setTimeout(() => all(0), 50);</script></body></html>");
    const auto notice = [&pane] {
        return pane.pane().findChild<QLabel *>(QStringLiteral("downloadNotice"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(downloads()).size(), 10, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(notice() && notice()->isVisible(), 5000);
    QCOMPARE(notice()->text(),
             QStringLiteral("此网页试图一次下载多个文件：每秒最多接受 10 个，其余的未下载。"));
    QTest::qWait(1500);
    QCOMPARE(filesIn(downloads()).size(), 10);
    QCOMPARE(driver.seen(), 10);

    // Once for the page: a second burst is cut too, without a second word.
    notice()->hide();
    viewOf(pane.pane())->page()->runJavaScript(QStringLiteral("all(30)"));
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(downloads()).size(), 20, 20000);
    QTest::qWait(1500);
    QCOMPARE(filesIn(downloads()).size(), 20);
    QVERIFY(!notice()->isVisible());
}

QUORVIL_TEST_MAIN(TestDownloads)
#include "tst_downloads.moc"
