/*
 * Runs a browser pane against a local HTTP server and local files to check what a page may do and
 * what stays with the program: permissions, built-in pages, local files, script dialogs, full
 * screen, and recovery from a renderer that hangs. Pages report mostly through document.title,
 * which the tests poll with a time limit. Script dialogs are met by a driver whose callback runs
 * while the page's script waits for an answer. The set-up loads one page with a long limit to get
 * the engine started, so the tests after it can use a short one.
 */
#include "app/application.h"
#include "app/windows.h"
#include "browser/browserpane.h"
#include "browser/homepage.h"
#include "controls/clicklabel.h"
#include "enginepane.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "main_window/form1.h"
#include "testmain.h"
#include "windowreset.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <functional>

namespace {

// The engine's first start may be slow on a busy machine; once it runs, a
// page from 127.0.0.1 shows in well under a second, so a fault fails in
// seconds.
constexpr int engineStartTimeout = 60000;
// For pages loaded once the engine is up. The set-up has already paid for the slow start, so a
// page that fails to show costs 10 seconds here and not 60.
constexpr int engineTimeout = 10000;

QStringList buttonTexts(QDialog *dialog)
{
    QStringList texts;
    const auto buttons = dialog->findChild<QDialogButtonBox *>()->buttons();
    for (QAbstractButton *button : buttons)
        texts.append(button->text());
    // Sorted because the order of buttons in a button box depends on the platform's style. The
    // expected lists must be in the same code point order, which puts "取消" before "确定".
    texts.sort();
    return texts;
}

} // namespace

class TestWebPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void deniesPermissionRequests_data();
    void deniesPermissionRequests();
    void refusesProgramPagesToWebContent_data();
    void refusesProgramPagesToWebContent();
    void programPageReloadsAsItself_data();
    void programPageReloadsAsItself();
    void localPageShowsItsFilesButCannotReadOthers();
    void dialogsAnswerInChinese_data();
    void dialogsAnswerInChinese();
    void repeatedDialogsCanBeSilenced();
    void homeAndOtherWindowsWorkDuringDialog();
    void closingWindowDuringDialog_data();
    void closingWindowDuringDialog();
    void hidingWindowClosesItsDialog();
    void homeRecoversHungRenderer();
    void homeDoesNotEndSlowPage_data();
    void homeDoesNotEndSlowPage();
    void fullScreen_data();
    void fullScreen();

private:
    LocalHttpServer m_server;
    // Serves as HOME for the whole run and is removed with the test object, together with whatever
    // was written into it.
    QTemporaryDir m_home;
    QTemporaryDir m_local;
};

void TestWebPage::initTestCase()
{
    // Both directories must exist before HOME is pointed at one of them, and HOME must be set
    // before the pane further down starts the engine, which would otherwise pick up the user's
    // own.
    QVERIFY(m_home.isValid() && m_local.isValid());
    // Nothing the engine might save may land in the user's real home.
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(m_server.start());
    m_server.addPage("/plain.html", "<html><head><title>Plain</title></head><body>p</body></html>");
    m_server.addPage("/other.html", "<html><head><title>Other</title></head><body>o</body></html>");

    // A throwaway pane: its load brings the engine up under the long limit and shows that the
    // server answers before the first test depends on either.
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/plain.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Plain"), engineStartTimeout);
}

void TestWebPage::cleanup()
{
    unloadAllWindows();
    // Looked up only after the windows are unloaded, since a dialog is expected to go with the
    // window of its page. One still open now has outlived it.
    const auto dialogs = openDialogs();
    QVERIFY2(dialogs.isEmpty(), "a page's dialog outlived its test");
    // Reading the counter also sets it back to zero, so dialogs that had to be forced shut in one
    // test are not charged to the next.
    const int forced = std::exchange(DialogDriver::forced, 0);
    QVERIFY2(forced == 0,
             qPrintable(QStringLiteral("%1 dialog(s) stayed open %2 ms after their answer")
                            .arg(forced)
                            .arg(DialogDriver::grace)));
}

void TestWebPage::deniesPermissionRequests_data()
{
    // Each script calls done once with its outcome, and done puts it in the title. The geolocation
    // call has a time limit of its own, 20 seconds, which is longer than the test's 8; a request
    // left without an answer therefore fails the test and cannot pass as an error the page raised
    // itself.
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("geolocation") << QByteArrayLiteral(
        "navigator.geolocation.getCurrentPosition(() => done('granted'),"
        " e => done('denied ' + e.code), {timeout: 20000});");
    QTest::newRow("notifications")
        << QByteArrayLiteral("Notification.requestPermission().then(p => done(p === 'granted'"
                             " ? 'granted' : 'denied ' + p));");
    QTest::newRow("camera and microphone")
        << QByteArrayLiteral("navigator.mediaDevices.getUserMedia({audio: true, video: true})"
                             ".then(() => done('granted'), e => done('denied ' + e.name));");
}

// The program has no prompt: a page that asks is told no at once.
void TestWebPage::deniesPermissionRequests()
{
    QFETCH(QByteArray, script);
    m_server.addPage("/ask.html",
                     "<html><head><title>asking</title></head><body><script>"
                     "function done(r) { document.title = r; }"
                         + script + "</script></body></html>");
    PaneWindow w;
    QElapsedTimer timer;
    timer.start();
    w.goHome(m_server.url(QStringLiteral("/ask.html")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane).startsWith(QLatin1String("denied")), 8000);
    qInfo("answered %lld ms after Home: %s", timer.elapsed(), qPrintable(titleOf(*w.pane)));
}

void TestWebPage::refusesProgramPagesToWebContent_data()
{
    // Each body tries one way to reach a page that web content must not open. Success would show
    // as a changed address or as a title other than the ones the test allows.
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("location") << QByteArrayLiteral(
        "<script>location.href = 'qrc:/browser/startpage.html';</script>");
    QTest::newRow("link click") << QByteArrayLiteral(
        "<a id='a' href='qrc:/browser/startpage.html'>s</a>"
        "<script>document.getElementById('a').click();</script>");
    QTest::newRow("new window") << QByteArrayLiteral(
        "<script>window.open('qrc:/browser/startpage.html');</script>");
    QTest::newRow("data page") << QByteArrayLiteral(
        "<script>location.href = 'data:text/html,<title>Data</title>';"
        "</script>");
    // The engine itself refuses a page's own top-level data: navigation; a
    // data: frame is ours to refuse.
    QTest::newRow("data frame") << QByteArrayLiteral(
        "<iframe src=\"data:text/html,<script>parent.postMessage('framed', '*');</script>\">"
        "</iframe><script>addEventListener('message', e => document.title = e.data);</script>");
    // The frame's address is read after 1.5 seconds, inside the 2 seconds the test waits. A frame
    // that was refused still holds its empty document, which gives the title "frame about:blank";
    // a frame that did load gives its own address or "cross-origin", and both fail.
    QTest::newRow("frame") << QByteArrayLiteral(
        "<iframe id='f' src='qrc:/browser/startpage.html'></iframe><script>"
        "setTimeout(() => { let u; try { u = document.getElementById('f').contentDocument.URL; }"
        " catch (e) { u = 'cross-origin'; } document.title = 'frame ' + u; }, 1500);</script>");
}

void TestWebPage::refusesProgramPagesToWebContent()
{
    QFETCH(QByteArray, body);
    m_server.addPage("/opener.html",
                     "<html><head><title>Opener</title></head><body>" + body + "</body></html>");
    PaneWindow w;
    const QUrl opener = m_server.url(QStringLiteral("/opener.html"));
    w.goHome(opener.toString());
    // The address is polled through a null check because the pane may have no view yet when the
    // polling starts. The title is no use here, as the frame rows may change it.
    QTRY_COMPARE_WITH_TIMEOUT(viewOf(*w.pane) ? viewOf(*w.pane)->url() : QUrl(), opener,
                              engineTimeout);
    // The test is for something that must not happen, so it waits a fixed time for a late
    // navigation or message and then looks at address and title once.
    QTest::qWait(2000);
    QCOMPARE(w.pane->url(), opener);
    QVERIFY2(titleOf(*w.pane) == QLatin1String("Opener")
                 || titleOf(*w.pane) == QLatin1String("frame about:blank"),
             qPrintable(titleOf(*w.pane)));

    // The program itself still opens its start page in the same pane.
    w.goHome(QString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("起始页 - Quorvil浏览器"),
                              engineTimeout);
    QCOMPARE(w.pane->url(), HomePage::startPage());
}

void TestWebPage::programPageReloadsAsItself_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("title");
    QTest::newRow("start page") << QString() << QStringLiteral("起始页 - Quorvil浏览器");
    // Text that cannot be opened as an address leads to the program's error page, whose title
    // repeats that text.
    QTest::newRow("error page") << QStringLiteral("not a url")
                                << QStringLiteral("无法打开主页：not a url");
}

// Reloading a page the program showed shows that page again, as it was.
void TestWebPage::programPageReloadsAsItself()
{
    QFETCH(QString, home);
    QFETCH(QString, title);
    PaneWindow w;
    w.goHome(home);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), title, engineTimeout);
    // The changed title marks the document on show. Without it the title would already match
    // before the reload, and the last check would pass even if the reload did nothing.
    pageOf(*w.pane)->runJavaScript(QStringLiteral("document.title = 'changed'"));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("changed"), engineTimeout);
    pageOf(*w.pane)->triggerAction(QWebEnginePage::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), title, engineTimeout);
}

// A local home page shows its own images, styles and frames; its scripts
// read no local file, neither beside it nor elsewhere.
void TestWebPage::localPageShowsItsFilesButCannotReadOthers()
{
    // The width of 7 is what the page reports as the image's naturalWidth; an image that was not
    // loaded would report 0.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_local.filePath(QStringLiteral("dot.png"))));
    // Reports false for a file that cannot be opened or is written only in part, so a broken
    // fixture stops the test here and does not show up later as a refusal by the engine. The file
    // is closed when the lambda returns.
    const auto write = [this](const char *name, const QByteArray &text) {
        QFile file(m_local.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(write("style.css", "body { color: rgb(1, 2, 3); }"));
    QVERIFY(write("secret.txt", "secret"));
    QVERIFY(write("frame.html", "<script>parent.postMessage('framed', '*');</script>"));
    // Six answers arrive in no fixed order: frame, image, style, framed, fetch and xhr. Each call
    // of done stores one, lowers the number left, from 5 down to 0, and writes everything so far
    // into the title as JSON. A new check in this page needs pending raised by one, or the test
    // would read the result before the last answer is in.
    QVERIFY(write("start.html", R"(<html><head><title>loading</title>
<link rel="stylesheet" href="style.css"></head><body>
<img id="dot" src="dot.png"><iframe src="frame.html"></iframe>
<iframe id="passwd" src="file:///etc/passwd"></iframe>
<script>
const result = {};
let pending = 6;
function done(key, value) {
    result[key] = value;
    result.left = --pending;
    document.title = JSON.stringify(result);
}
addEventListener('message', e => done('frame', e.data));
addEventListener('load', () => {
    done('image', document.getElementById('dot').naturalWidth);
    done('style', getComputedStyle(document.body).color);
    let text = '';
    try { text = document.getElementById('passwd').contentDocument.body.innerText; } catch (e) {}
    done('framed', text.includes('root:') ? 'read' : 'refused');
});
fetch('file:///etc/passwd').then(r => r.text()).then(t => done('fetch', 'read ' + t.length),
                                                       () => done('fetch', 'refused'));
const xhr = new XMLHttpRequest();
xhr.onload = () => done('xhr', 'read ' + xhr.responseText);
xhr.onerror = () => done('xhr', 'refused');
try { xhr.open('GET', 'secret.txt'); xhr.send(); } catch (e) { done('xhr', 'refused'); }
</script></body></html>)"));

    PaneWindow w;
    w.goHome(m_local.filePath(QStringLiteral("start.html")));
    // Waits for the last answer, not the first; the title is shown on failure, so the log tells
    // which answers did arrive.
    QTRY_VERIFY2_WITH_TIMEOUT(titleOf(*w.pane).contains(QLatin1String("\"left\":0")),
                              qPrintable(titleOf(*w.pane)), 10000);
    const QJsonObject result = QJsonDocument::fromJson(titleOf(*w.pane).toUtf8()).object();
    QCOMPARE(result.value(QLatin1String("image")).toInt(), 7);
    QCOMPARE(result.value(QLatin1String("style")).toString(), QStringLiteral("rgb(1, 2, 3)"));
    QCOMPARE(result.value(QLatin1String("frame")).toString(), QStringLiteral("framed"));
    QCOMPARE(result.value(QLatin1String("fetch")).toString(), QStringLiteral("refused"));
    QCOMPARE(result.value(QLatin1String("xhr")).toString(), QStringLiteral("refused"));
    // The key "framed" belongs to the frame that points at /etc/passwd, while the key "frame"
    // carries the message, also "framed", from the page's own frame.html. If the frame's document
    // is out of reach, the text stays empty and the answer is "refused".
    QCOMPARE(result.value(QLatin1String("framed")).toString(), QStringLiteral("refused"));
}

void TestWebPage::dialogsAnswerInChinese_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("result");
    // Written in the sorted order that buttonTexts returns.
    const QStringList ok{QStringLiteral("确定")};
    const QStringList okCancel{QStringLiteral("取消"), QStringLiteral("确定")};
    // The script is placed inside parentheses as one expression. An alert has no value of its own,
    // so the comma operator supplies 'shown', and the title becomes "answer shown" once the alert
    // has returned.
    QTest::newRow("alert") << QByteArrayLiteral("alert('消息 <b>1</b>'), 'shown'") << true << ok
                           << "shown";
    QTest::newRow("confirm yes") << QByteArrayLiteral("confirm('消息 <b>1</b>')") << true
                                 << okCancel << "true";
    QTest::newRow("confirm no") << QByteArrayLiteral("confirm('消息 <b>1</b>')") << false
                                << okCancel << "false";
    QTest::newRow("prompt typed") << QByteArrayLiteral("prompt('消息 <b>1</b>', 'given')") << true
                                  << okCancel << "typed";
    // A cancelled prompt returns null in JavaScript, which joins the title as the word "null". In
    // the accepted row the driver has replaced the default 'given' with "typed", so the answer
    // proves that the edited text goes back to the page.
    QTest::newRow("prompt cancelled")
        << QByteArrayLiteral("prompt('消息 <b>1</b>', 'given')") << false << okCancel << "null";
}

void TestWebPage::dialogsAnswerInChinese()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, accept);
    QFETCH(QStringList, buttons);
    QFETCH(QString, result);
    m_server.addPage("/dialog.html",
                     "<html><head><title>asking</title></head><body><script>"
                     "setTimeout(() => { document.title = 'answer ' + ("
                         + script + "); }, 100);</script></body></html>");
    PaneWindow w;
    QString title, message, given;
    QStringList texts;
    // Each flag starts at the value that fails its check, so a callback that never gets to set
    // them cannot pass.
    bool modal = true, silenceOffered = true, shownPlain = false;
    // The callback only records what it sees, and the checks come after the page has answered: a
    // failed check macro in here would return from the lambda alone and leave the page waiting for
    // its dialog.
    DialogDriver driver([&](QDialog *dialog, int) {
        title = dialog->windowTitle();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("message"));
        message = label->text();
        // A second label with the same text, wrapping and geometry, forced to plain text, is drawn
        // for comparison. If the dialog's label read the message as markup, the tags would vanish
        // and the 1 turn bold, and the two images would differ.
        QLabel plain(message, label->parentWidget());
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(label->wordWrap());
        plain.setGeometry(label->geometry());
        shownPlain = label->grab().toImage() == plain.grab().toImage();
        texts = buttonTexts(dialog);
        modal = dialog->isModal() || QApplication::activeModalWidget();
        // Asks whether the box was hidden explicitly, which does not depend on whether the dialog
        // itself is on screen yet.
        silenceOffered = !dialog->findChild<QCheckBox *>()->isHidden();
        if (QLineEdit *edit = dialog->findChild<QLineEdit *>()) {
            given = edit->text();
            edit->setText(QStringLiteral("typed"));
        }
        accept ? dialog->accept() : dialog->reject();
    });
    w.goHome(m_server.url(QStringLiteral("/dialog.html")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane).startsWith(QLatin1String("answer")), engineTimeout);
    QCOMPARE(titleOf(*w.pane), QStringLiteral("answer ") + result);
    QCOMPARE(driver.seen(), 1);
    QCOMPARE(title, QStringLiteral("网页消息 - http://127.0.0.1:%1").arg(m_server.serverPort()));
    QCOMPARE(message, QStringLiteral("消息 <b>1</b>"));
    QVERIFY2(shownPlain, "the message is shown as markup");
    QCOMPARE(texts, buttons);
    QVERIFY(!modal);
    QVERIFY(!silenceOffered);
    if (script.startsWith("prompt"))
        QCOMPARE(given, QStringLiteral("given"));
}

// A page that asks again and again can be told to stop: from its second
// dialog on, until it loads anew.
void TestWebPage::repeatedDialogsCanBeSilenced()
{
    m_server.addPage("/nagging.html",
                     "<html><head><title>nagging</title></head><body><script>"
                     "setTimeout(() => { for (let i = 0; i < 1000; i++) alert(i);"
                     " document.title = 'confirm ' + confirm('c') + ' prompt '"
                     " + prompt('p', 'x'); }, 100);</script></body></html>");
    PaneWindow w;
    QList<bool> offered;
    DialogDriver driver([&](QDialog *dialog, int index) {
        auto *silence = dialog->findChild<QCheckBox *>();
        offered.append(!silence->isHidden());
        // The index counts dialogs from 0, so this ticks the box on the second one, the first to
        // offer it.
        if (index == 1)
            silence->setChecked(true);
        dialog->accept();
    });
    QElapsedTimer timer;
    timer.start();
    w.goHome(m_server.url(QStringLiteral("/nagging.html")).toString());
    // A thousand dialogs, though answered at once, take the engine seconds.
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane).startsWith(QLatin1String("confirm")),
                             engineStartTimeout);
    qInfo("1000 alerts, a confirm and a prompt answered in %lld ms", timer.elapsed());
    QCOMPARE(titleOf(*w.pane), QStringLiteral("confirm false prompt null"));
    // Two entries for 1002 calls: once the box is ticked, the other 998 alerts, the confirm and
    // the prompt open no dialog. The silenced confirm counts as false and the prompt as null, as
    // the title shows.
    QCOMPARE(offered, (QList<bool>{false, true}));

    // The next load of the page may ask again.
    w.pane->GoHome();
    // At least three and not exactly three, because the page goes on asking and the driver may
    // have answered several more by the time this is polled. Entry 2 is the first dialog of the
    // new load, and its box must be hidden again.
    QTRY_VERIFY_WITH_TIMEOUT(driver.seen() >= 3, engineTimeout);
    QCOMPARE(offered.value(2), false);
}

// While a page waits on its dialog the rest of the program works: Home in
// the main window sends the pane home, and other windows take clicks.
void TestWebPage::homeAndOtherWindowsWorkDuringDialog()
{
    m_server.addPage("/nagging.html",
                     "<html><head><title>nagging</title></head><body><script>"
                     "setTimeout(() => { for (let i = 0; i < 1000; i++) alert(i); }, 100);"
                     "</script></body></html>");
    setHomePage(m_server.url(QStringLiteral("/nagging.html")).toString());
    Windows::instance().Form1.show();
    Form1 *form = Windows::instance().Form1.ifLoaded();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QPushButton other(QStringLiteral("other"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QSignalSpy otherClicked(&other, &QPushButton::clicked);
    BrowserPane *pane = form->control(Form1Controls::Web1);
    ClickLabel *home = form->control(Form1Controls::Home);

    DialogDriver driver([&](QDialog *, int index) {
        // Runs inside the page's first alert and leaves it unanswered on purpose. The home page
        // setting is changed before the second click on Home, so that click leads to plain.html
        // and has to take the dialog away itself.
        if (index == 0) {
            QTest::mouseClick(&other, Qt::LeftButton);
            setHomePage(m_server.url(QStringLiteral("/plain.html")).toString());
            QTest::mouseClick(home, Qt::LeftButton);
        }
    });
    QTest::mouseClick(home, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*pane), QStringLiteral("Plain"), engineTimeout);
    // One dialog out of a possible thousand: going home ends the script's loop, where merely
    // answering the alert would have brought the next one.
    QCOMPARE(driver.seen(), 1);
    QCOMPARE(otherClicked.count(), 1);
    QTRY_VERIFY(openDialogs().isEmpty());
    QVERIFY(viewOf(*pane)->isEnabled());
}

void TestWebPage::closingWindowDuringDialog_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("main window") << true;
    QTest::newRow("pane deleted") << false;
}

// The window, or the pane, may go while the engine waits on a dialog of its
// page: the dialog goes with it, and the engine carries on.
void TestWebPage::closingWindowDuringDialog()
{
    QFETCH(bool, mainWindow);
    m_server.addPage("/nagging.html",
                     "<html><head><title>nagging</title></head><body><script>"
                     "setTimeout(() => { for (let i = 0; i < 1000; i++) alert(i); }, 100);"
                     "</script></body></html>");
    setHomePage(m_server.url(QStringLiteral("/nagging.html")).toString());
    QSignalSpy lastWindow(&Windows::instance(), &Windows::lastWindowUnloaded);
    PaneWindow w;
    // In the row that deletes the pane, this pointer turns null by itself, while w.pane keeps the
    // old address and must not be used again. The pane made at the end is therefore a new one in
    // the same window.
    QPointer<BrowserPane> pane = w.pane;
    if (mainWindow) {
        Windows::instance().Form1.show();
        pane = Windows::instance().Form1.ifLoaded()->control(Form1Controls::Web1);
    }
    QPointer<QWebEngineView> view;
    DialogDriver driver([&](QDialog *, int index) {
        // A later dialog must not get past this point, because the pane it would look up may
        // already be gone. It still counts in seen(), which is compared below.
        if (index != 0)
            return;
        // Fetched before the close, as there is no pane to ask afterwards. The guarded pointer
        // turns null when the view is destroyed.
        view = viewOf(*pane);
        if (mainWindow)
            Windows::instance().Form1.ifLoaded()->close();
        else
            delete pane;
    });
    pane->GoHome();
    // Both conditions are needed: view is also null before the first dialog has appeared, so on
    // its own it would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(driver.seen() == 1 && !view, engineTimeout);
    QTRY_VERIFY(openDialogs().isEmpty());
    // Leaves time for a second alert, which would mean that the script's loop had gone on.
    QTest::qWait(500);
    QCOMPARE(driver.seen(), 1);
    if (mainWindow) {
        QVERIFY(!Windows::instance().Form1.isLoaded());
        QCOMPARE(lastWindow.count(), 1);
    }

    // The engine still serves panes afterwards.
    auto *fresh = new BrowserPane(&w.window);
    fresh->setGeometry(0, 0, 320, 240);
    fresh->show();
    setHomePage(m_server.url(QStringLiteral("/plain.html")).toString());
    fresh->GoHome();
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*fresh), QStringLiteral("Plain"), engineTimeout);
}

// A window that is hidden, not deleted, takes its page's dialog with it too;
// the page goes on as if it had been answered.
void TestWebPage::hidingWindowClosesItsDialog()
{
    m_server.addPage("/once.html",
                     "<html><head><title>once</title></head><body><script>"
                     "setTimeout(() => { alert('a'); document.title = 'after'; }, 100);"
                     "</script></body></html>");
    PaneWindow w;
    // Hides the window and gives no answer. The title "after" can be set only once alert() has
    // returned, so it shows that the script was released.
    DialogDriver driver([&](QDialog *, int) { w.window.hide(); });
    w.goHome(m_server.url(QStringLiteral("/once.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("after"), engineTimeout);
    QCOMPARE(driver.seen(), 1);
    QVERIFY(openDialogs().isEmpty());
}

// A page whose script never ends keeps its renderer busy: Home ends that
// renderer and shows the home page in a fresh one, even on the same site.
void TestWebPage::homeRecoversHungRenderer()
{
    m_server.addPage("/hang.html",
                     "<html><head><title>Hang</title></head><body><script>"
                     "setTimeout(() => { while (true) {} }, 200);</script></body></html>");
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/hang.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Hang"), engineTimeout);
    // The endless loop starts 200 ms after the script runs, later than the title appears, so this
    // pause makes sure the renderer is already stuck when Home is pressed.
    QTest::qWait(1000);
    QWebEnginePage *page = pageOf(*w.pane);
    const qint64 hung = page->renderProcessPid();
    QVERIFY(hung > 0);

    // Records each title from here on, so a notice that appeared only briefly before the home page
    // would still be found.
    QSignalSpy titles(viewOf(*w.pane), &QWebEngineView::titleChanged);
    QElapsedTimer timer;
    timer.start();
    w.goHome(m_server.url(QStringLiteral("/plain.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Plain"), 8000);
    qInfo("home page shown %lld ms after Home on a hung page", timer.elapsed());
    // The renderer is ended after the 2 s probe, and the page follows at
    // once, without the notice of a renderer that died by itself.
    QVERIFY2(timer.elapsed() < 3500, qPrintable(QString::number(timer.elapsed())));
    for (const QList<QVariant> &title : std::as_const(titles))
        QVERIFY(title.value(0).toString() != QStringLiteral("此网页已停止运行"));
    const qint64 fresh = page->renderProcessPid();
    QVERIFY(fresh > 0);
    QVERIFY(fresh != hung);
    // An ended process either has no entry under /proc any more, so the file does not open, or is
    // a zombie waiting for its parent. In the stat line the state follows the name in parentheses,
    // hence the search for ") Z ".
    QFile stat(QStringLiteral("/proc/%1/stat").arg(hung));
    QVERIFY(!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z "));
}

void TestWebPage::homeDoesNotEndSlowPage_data()
{
    // The title tells whether the page's script ran: "ran" if it did, "Quiet" if the header
    // stopped it. This confirms that the last two rows really test a page without scripts. Each
    // header line needs its own line ending.
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QString>("title");
    QTest::newRow("page with scripts") << QByteArray() << QStringLiteral("ran");
    QTest::newRow("sandboxed, scripts off")
        << QByteArray("Content-Security-Policy: sandbox\r\n") << QStringLiteral("Quiet");
    QTest::newRow("no script allowed")
        << QByteArray("Content-Security-Policy: script-src 'none'; default-src 'none'\r\n")
        << QStringLiteral("Quiet");
}

// A page that is only slow to load is not hung: Home goes to the next page
// as before, in the same renderer. The page shown meanwhile answers the
// check of its renderer even when it may run no script of its own.
void TestWebPage::homeDoesNotEndSlowPage()
{
    QFETCH(QByteArray, headers);
    QFETCH(QString, title);
    m_server.addPage("/first.html",
                     "<html><head><title>Quiet</title></head><body>"
                     "<script>document.title = 'ran';</script>first</body></html>",
                     "text/html; charset=utf-8", headers);
    // Requests for this path are held back, so the load stays pending and the first page remains
    // on show.
    m_server.holdPath("/slow.html");
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/first.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), title, engineTimeout);
    QWebEnginePage *page = pageOf(*w.pane);
    const qint64 renderer = page->renderProcessPid();
    QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);

    w.goHome(m_server.url(QStringLiteral("/slow.html")).toString());
    // Longer than the 2 second probe of the renderer, so the check has run its course by now. A
    // page that had failed to answer it would have lost its renderer, and the spy would show it.
    QTest::qWait(2500);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(titleOf(*w.pane), title);
    QElapsedTimer timer;
    timer.start();
    w.goHome(m_server.url(QStringLiteral("/other.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Other"), engineTimeout);
    // Less than the probe takes, so the move to the next page cannot have waited for it to run
    // out. The same process id below confirms that no new renderer was started.
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(ended.count(), 0);
    QCOMPARE(page->renderProcessPid(), renderer);
}

void TestWebPage::fullScreen_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("page exits") << false;
}

// A page's full screen takes the whole screen; leaving it puts the view back
// in its pane, where it was.
void TestWebPage::fullScreen()
{
    QFETCH(bool, escape);
    m_server.addPage("/video.html",
                     "<html><head><title>Video</title></head><body style='margin:0'>"
                     "<button id='b' style='width:100%;height:100%'"
                     " onclick='document.documentElement.requestFullscreen()"
                     ".then(() => document.title = \"full\", e => document.title = e.name)'>"
                     "full</button><script>document.onfullscreenchange = () => {"
                     " if (!document.fullscreenElement) document.title = 'left'; };</script>"
                     "</body></html>");
    PaneWindow w;
    w.goHome(m_server.url(QStringLiteral("/video.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("Video"), engineTimeout);
    QWebEngineView *view = viewOf(*w.pane);
    // The view sits in a frame inside the pane, not in the pane directly. The frame and the
    // geometry are kept to check that the view comes back to this very place.
    QWidget *frame = view->parentWidget();
    QCOMPARE(frame->parentWidget(), w.pane);
    const QRect placed = view->geometry();
    // The widget that takes the page's input may come later than the title, and the click below
    // needs it.
    QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), engineTimeout);
    QTest::qWait(300);

    // A page may only ask for full screen in answer to the user.
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("full"), 10000);
    QVERIFY(view->isWindow());
    QVERIFY(view->isFullScreen());
    QCOMPARE(view->windowTitle(), QStringLiteral("Quorvil浏览器"));
    // Polled, because the window system may apply the full-screen size some time after the state
    // is set.
    QTRY_COMPARE(view->size(), view->screen()->size());

    // Two ways out, by the user's key and by the page's own call. Both must raise fullscreenchange
    // in the page, whose handler sets the title "left" when no element is full screen any more.
    if (escape)
        QTest::keyClick(view->focusProxy(), Qt::Key_Escape);
    else
        view->page()->runJavaScript(QStringLiteral("document.exitFullscreen()"));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("left"), 10000);
    // The page may hear of the change before the widgets have moved, so the parent and the
    // geometry are polled as well.
    QTRY_COMPARE(view->parentWidget(), frame);
    QVERIFY(!view->isWindow());
    QTRY_COMPARE(view->geometry(), placed);
    QVERIFY(view->isVisible());
    QCOMPARE(viewOf(*w.pane), view);
}

QUORVIL_TEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
