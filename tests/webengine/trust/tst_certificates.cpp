/*
 * Runs browser panes against local HTTPS servers whose certificates are made on the spot, and
 * checks whether the page opens, a warning takes its place or a dialog asks something. Setup
 * points the process at a temporary home and at a certificate bundle holding one of two test
 * authorities, so whichever authority signs a server decides whether it is trusted. Each test
 * starts a server, sends a pane to it, then compares the page's title and text with the requests
 * the server recorded; an empty request list shows that nothing got past the handshake. The tests
 * share the authorities and a list of certificates that the last one searches the disk for, so it
 * has to run after the others.
 */
#include "app/application.h"
#include "enginepane.h"
#include "filescan.h"
#include "homesetting.h"
#include "localhttpserver.h"
#include "localhttpsserver.h"
#include "testcertificates.h"
#include "testmain.h"
#include "windowreset.h"
#include "writefile.h"

#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEngineClientCertificateStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Upper bound in milliseconds for waits on the engine; the waits poll and end as soon as their
// condition holds.
constexpr int engineTimeout = 15000;
// The tests tell the warning from a web page by this title alone, so it has to match the program's
// text exactly.
const QString warningTitle = QStringLiteral("隐私设置错误");

// The result of a script run in the pane's page, waited for.
QVariant evaluate(const QWidget &pane, const QString &script)
{
    QVariant result;
    bool done = false;
    // runJavaScript returns at once and hands over the value later through the event loop, which
    // is why the loop below waits with qWait instead of blocking.
    viewOf(pane)->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(5000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    // With no answer after five seconds this is still an invalid QVariant, which converts to an
    // empty string, 0 or false.
    return result;
}

// Waits for the page to show title or the warning, whichever comes, so a
// fault fails at once rather than at the end of the wait.
void waitForTitle(const QWidget &pane, const QString &title)
{
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(pane) == title || titleOf(pane) == warningTitle,
                             engineTimeout);
    // The wait above also ends on the warning; this comparison turns that case into a failure that
    // shows both titles.
    QCOMPARE(titleOf(pane), title);
}

QString bodyOf(const QWidget &pane)
{
    // The body can be null while a document is still loading, hence the fallback to an empty
    // string. innerText is the text as rendered, so escaped markup appears literally and table
    // cells are separated by tabs.
    return evaluate(pane, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
}

void setExceptionsAllowed(bool allowed)
{
    // The variable's value is used whole as one folder, so it must not be a colon-separated list
    // here.
    const QString file = qEnvironmentVariable("XDG_CONFIG_DIRS") + "/quorvil/browser.ini";
    QVERIFY(writeFile(file,
                      allowed ? "[Policy]\nCertificateExceptions=yes\n"
                              : "[Policy]\nCertificateExceptions=no\n"));
}

QString fingerprintOf(const QSslCertificate &certificate)
{
    // Must have the form the warning prints, since the tests search its text for this string: the
    // bytes 0a ff become "0A:FF".
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

} // namespace

class TestCertificates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared, and each _data slot just before the
    // test it feeds. Keep keepsNothingOnDisk last: it needs what the earlier tests appended to
    // m_seenOnDisk.
    void initTestCase();
    void cleanup();
    void trustsTheSystemsAuthorities();
    void everyConnectionTrustsTheSystem_data();
    void everyConnectionTrustsTheSystem();
    void warnsOfEveryOtherFault_data();
    void warnsOfEveryOtherFault();
    void goesOnOnlyAtTheUsersClick();
    void answersClientCertificateRequests();
    void keepsNothingOnDisk();

private:
    // Signs with the trusted authority by default; false passes no signer, which gives a
    // self-signed certificate. Usable only once initTestCase has filled m_authority.
    TestCertificate server(const TestCertificate::Options &options, bool byAuthority = true)
    {
        return TestCertificate::make(options, byAuthority ? &m_authority : nullptr);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_store;
    // The only test authority that is written to the system bundle and also signs servers.
    TestCertificate m_authority;
    // Left out of the bundle, so a chain that ends here has an unknown root.
    TestCertificate m_other;
    QByteArrayList m_seenOnDisk; // what must never reach the profile's folder
    QByteArray m_bundle; // the system store, as written
};

void TestCertificates::initTestCase()
{
    QVERIFY(m_home.isValid() && m_store.isValid());
    // The environment is changed here, before any test opens a pane, so that the engine finds the
    // temporary home and bundle when it starts.
    qputenv("HOME", m_home.path().toUtf8());
    // A home where the engine ran before: it made its NSS folder there.
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral(".pki/nssdb"))));
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_authority = TestCertificate::make(
        {QStringLiteral("Quorvil Test Company CA"), {}, {}, -1, 365, true, false});
    m_other =
        TestCertificate::make({QStringLiteral("Someone Else's CA"), {}, {}, -1, 365, true, false});
    QVERIFY(!m_authority.certificate.isNull() && !m_other.certificate.isNull());
    // The system store of this test: a bundle as update-ca-certificates
    // writes it, with a public root and the company's authority.
    const QString bundle = m_store.filePath(QStringLiteral("ca-certificates.crt"));
    // The unrelated root comes first, so the company's authority is found only if the bundle is
    // read past its first entry. The bytes are kept for the comparison in keepsNothingOnDisk.
    m_bundle =
        TestCertificate::make({QStringLiteral("Unrelated Root"), {}, {}, -1, 365, true, false})
            .certificate.toPem()
        + m_authority.certificate.toPem();
    QVERIFY(writeFile(bundle, m_bundle));
    qputenv("SSL_CERT_FILE", bundle.toUtf8());
    // A certificate folder inherited from the caller's environment could add authorities that the
    // test knows nothing about.
    qunsetenv("SSL_CERT_DIR");
}

void TestCertificates::cleanup()
{
    // Also runs after each data row, so no row inherits windows from the one before.
    unloadAllWindows();
    // A row of warnsOfEveryOtherFault and the end of goesOnOnlyAtTheUsersClick forbid exceptions;
    // the next test must not start with that policy.
    setExceptionsAllowed(true);
}

// The company's authority, installed the Debian way, is trusted like the
// engine's own: the portal opens at once, and asks nothing.
void TestCertificates::trustsTheSystemsAuthorities()
{
    const TestCertificate portal = server({QStringLiteral("portal"), {}, {"127.0.0.1"}});
    LocalHttpsServer https;
    QVERIFY(https.start({portal.certificate}, portal.key));
    PaneWindow w;
    w.goHome(https.url(QStringLiteral("/portal")).toString());
    waitForTitle(*w.pane, QStringLiteral("/portal"));
    // value(0) gives an empty array when no request came, so this then fails as a comparison
    // rather than reading past the end.
    QCOMPARE(https.requests().value(0), QByteArrayLiteral("GET /portal HTTP/1.1"));
    QVERIFY(!QApplication::activeModalWidget());

    // A frame of a server the system does not vouch for is refused, and
    // leaves the portal in place.
    const TestCertificate stranger = server({QStringLiteral("stranger"), {}, {"127.0.0.1"}}, false);
    LocalHttpsServer framed;
    QVERIFY(framed.start({stranger.certificate}, stranger.key));
    // The frame's load event fires even when its connection was refused, so the title "framed"
    // means that the attempt is over, not that it succeeded.
    https.setBody("<iframe src='" + framed.url(QStringLiteral("/frame")).toEncoded()
                  + "' onload='document.title = \"framed\"'></iframe>");
    w.goHome(https.url(QStringLiteral("/with-frame")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("framed"), engineTimeout);
    // Gives a late warning time to replace the portal before the title is checked again.
    QTest::qWait(500);
    QCOMPARE(titleOf(*w.pane), QStringLiteral("framed"));
    QCOMPARE(framed.requests(), QByteArrayList());
}

void TestCertificates::everyConnectionTrustsTheSystem_data()
{
    // An empty title marks the download row, which is judged by its entry in the pane's download
    // list and by the saved file instead.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("download") << QByteArray("document.getElementById('file').click();") << QString();
    // The server is expected to send "hello" once the socket opens; an error sets another title,
    // so the wait ends early in that case too.
    QTest::newRow("wss") << QByteArray(
        "const ws = new WebSocket('wss://' + location.host + '/ws');"
        "ws.onmessage = e => document.title = e.data;"
        "ws.onerror = () => document.title = 'failed';") << QStringLiteral("hello");
    // The page registers the worker, waits until it is active and posts to it. The worker then
    // fetches /data itself and posts the text back, which becomes the title. The request under
    // test is the worker's, not the page's.
    QTest::newRow("service worker fetch") << QByteArray(
        "navigator.serviceWorker.onmessage = e => document.title = e.data;"
        "navigator.serviceWorker.register('/worker.js').then(() => navigator.serviceWorker.ready)"
        ".then(r => r.active.postMessage('go'), () => document.title = 'failed');")
        << QStringLiteral("from the server");
    // clang-format on
}

// Connections that no page asks about trust the system's authorities too:
// a download, a WebSocket and a service worker's fetch, each on a new
// connection after the server closed the page's.
void TestCertificates::everyConnectionTrustsTheSystem()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, title);
    const TestCertificate portal = server({QStringLiteral("portal"), {}, {"127.0.0.1"}});
    LocalHttpsServer https;
    QVERIFY(https.start({portal.certificate}, portal.key));
    // Without this the engine could reuse the page's open connection, and the script's request
    // would prove nothing about a new handshake.
    https.setOneAnswerPerConnection(true);
    https.addResponse("/report.csv", "text/csv", "a,b\n1,2\n",
                      "Content-Disposition: attachment; filename=report.csv\r\n");
    https.addResponse(
        "/worker.js", "text/javascript",
        "self.addEventListener('message', e => fetch('/data').then(r => r.text())"
        ".then(t => e.source.postMessage(t), () => e.source.postMessage('failed')));");
    https.addResponse("/data", "text/plain", "from the server");
    // Titled "portal" without a slash, so the rows can tell when the script has changed the title.
    https.addResponse("/portal", "text/html; charset=utf-8",
                      "<html><head><title>portal</title></head><body>"
                      "<a id='file' href='/report.csv' download>report</a></body></html>");
    const QString folder = m_home.filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(folder));
    // Answers the save dialog of the download row. accept is queued, so the dialog closes only
    // after this callback has returned.
    DialogDriver driver(
        [](QDialog *dialog) { return qobject_cast<QFileDialog *>(dialog) != nullptr; },
        [&](QDialog *dialog, int) {
            auto *save = qobject_cast<QFileDialog *>(dialog);
            save->selectFile(QDir(folder).filePath(QStringLiteral("report.csv")));
            QMetaObject::invokeMethod(save, &QDialog::accept, Qt::QueuedConnection);
        });
    PaneWindow w;
    w.goHome(https.url(QStringLiteral("/portal")).toString());
    waitForTitle(*w.pane, QStringLiteral("portal"));
    QTRY_VERIFY_WITH_TIMEOUT(https.connections() >= 1, engineTimeout);
    // Taken before the script runs; the check at the end needs a higher count, which shows that
    // the script's request opened a connection of its own.
    const int before = https.connections();
    pageOf(*w.pane)->runJavaScript(QString::fromUtf8(script));
    if (title.isEmpty()) {
        // Reads the label of the last download row, and gives an empty string while there is no
        // row yet, so it can be polled from the start.
        const auto status = [&] {
            const auto rows = w.pane->findChildren<QWidget *>(QStringLiteral("downloadRow"));
            return rows.isEmpty()
                ? QString()
                : rows.last()->findChild<QLabel *>(QStringLiteral("status"))->text();
        };
        // Waits for either outcome, so a failed download is reported at once with its status text
        // by the comparison below.
        QTRY_VERIFY_WITH_TIMEOUT(status() == QStringLiteral("完成")
                                     || status().startsWith(QStringLiteral("下载失败")),
                                 engineTimeout);
        QCOMPARE(status(), QStringLiteral("完成"));
        QFile saved(QDir(folder).filePath(QStringLiteral("report.csv")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArrayLiteral("a,b\n1,2\n"));
    } else {
        // Success and failure both move the title away from "portal"; the next line tells them
        // apart.
        QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane) != QStringLiteral("portal"), engineTimeout);
        QCOMPARE(titleOf(*w.pane), title);
    }
    QVERIFY(https.connections() > before);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestCertificates::warnsOfEveryOtherFault_data()
{
    // Selects the branch that builds the faulty chain. It is separate from the row's name because
    // "exceptions forbidden" reuses the "self-signed" chain under the other policy.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("exceptions");
    // What the warning says; {leaf} and {issuing} stand for the dates of
    // the site's certificate and of the intermediate that issued it.
    QTest::addColumn<QString>("problem");
    // Whether the warning offers a way on. It is false where exceptions are forbidden, and also
    // for two faults that may not be overridden even when they are allowed.
    QTest::addColumn<bool>("button");
    // The %1 is filled in by the test with the certificate's name, which contains the row's name.
    // Texts without it pass through arg unchanged.
    const QString leaf = QStringLiteral("网站证书“%1”");
    // clang-format off
    QTest::newRow("self-signed") << "self-signed" << true << leaf + "是自签名证书" << true;
    QTest::newRow("unknown root") << "unknown root" << true << "此证书的颁发者未知：根证书“Someone Else's CA”不是您的系统信任的证书颁发机构。" << true;
    QTest::newRow("issuer not sent") << "issuer not sent" << true << "服务器没有发送颁发" + leaf + "的证书“Quorvil Test Issuing CA”" << true;
    QTest::newRow("site expired") << "site expired" << true << leaf + "已于 {leaf} 过期。您计算机的日期和时间也可能不正确。" << true;
    QTest::newRow("site not yet valid") << "site not yet valid" << true << leaf + "要到 {leaf} 才生效。您计算机的日期和时间也可能不正确。" << true;
    QTest::newRow("intermediate expired") << "intermediate expired" << true << "中间证书“Quorvil Test Issuing CA”已于 {issuing} 过期。" << true;
    QTest::newRow("intermediate not yet valid") << "intermediate not yet valid" << true << "中间证书“Quorvil Test Issuing CA”要到 {issuing} 才生效。" << true;
    QTest::newRow("another host") << "another host" << true << "此证书不是颁发给 127.0.0.1 的：" + leaf + "是颁发给 portal.corp.example 的" << true;
    QTest::newRow("name only in CN") << "name only in CN" << true << "网站证书“127.0.0.1”只在通用名称（CN）里写了网站的名称" << true;
    QTest::newRow("name constraints") << "name constraints" << true << "颁发机构中间证书“Quorvil Test Issuing CA”无权为 127.0.0.1 颁发证书：" + leaf + "超出了它被允许的名称范围。" << false;
    QTest::newRow("client certificate") << "client certificate" << true << leaf + "不是用来证明网站身份的：它只可用于客户端身份验证。" << false;
    QTest::newRow("weak key") << "weak key" << true << leaf + "的密钥只有 768 位，过弱。" << true;
    QTest::newRow("weak signature") << "weak signature" << true << leaf + "的签名算法 ecdsa-with-SHA1 过弱。" << true;
    QTest::newRow("exceptions forbidden") << "self-signed" << false << leaf + "是自签名证书" << false;
    // clang-format on
}

// Every certificate the engine does not trust gets the program's warning,
// which names the fault and the certificate it concerns; no request reaches
// the server before the user goes on.
void TestCertificates::warnsOfEveryOtherFault()
{
    QFETCH(QString, kind);
    QFETCH(bool, exceptions);
    QFETCH(QString, problem);
    QFETCH(bool, button);
    setExceptionsAllowed(exceptions);
    // The markup in the name is deliberate: were it not escaped, the warning would contain a b
    // element, which is counted further down. For the row "site expired" the name is "portal
    // <b>site expired</b>".
    QString name = QStringLiteral("portal <b>%1</b>").arg(QTest::currentDataTag());
    TestCertificate::Options options{name, {}, {"127.0.0.1"}};
    TestCertificate::Options issuing{
        QStringLiteral("Quorvil Test Issuing CA"), {}, {}, -1, 365, true, false};
    bool sendIssuing = true;
    // Stands for the kind of chain: the trusted authority means that an intermediate is put in
    // between, m_other signs the site directly, and null makes the site's certificate self-signed.
    const TestCertificate *signer = &m_authority;
    if (kind == "self-signed") {
        signer = nullptr;
    } else if (kind == "unknown root") {
        signer = &m_other;
    } else if (kind == "issuer not sent") {
        sendIssuing = false;
    } else if (kind == "site expired") {
        // Valid from 30 days ago until yesterday, so {leaf} becomes the expiry date.
        options.validFromDays = -30;
        options.validToDays = -1;
    } else if (kind == "site not yet valid") {
        options.validFromDays = 2;
    } else if (kind == "intermediate expired") {
        // The intermediate ran from 60 days ago to 2 days ago. The site's certificate starts 30
        // days ago, within that time, and is itself still valid, so the intermediate's dates are
        // the only fault.
        issuing.validFromDays = -60;
        issuing.validToDays = -2;
        options.validFromDays = -30;
    } else if (kind == "intermediate not yet valid") {
        issuing.validFromDays = 3;
    } else if (kind == "another host") {
        options.addresses.clear();
        options.dnsNames = {QStringLiteral("portal.corp.example")};
    } else if (kind == "name only in CN") {
        // Both are replaced because the name is looked up again below as "CN=" plus name. No DNS
        // name or address is left, so only the common name matches the host.
        name = QStringLiteral("127.0.0.1");
        options = {name, {}, {}};
    } else if (kind == "name constraints") {
        issuing.nameConstraints = "permitted;IP:10.0.0.0/255.0.0.0";
    } else if (kind == "client certificate") {
        options.client = true;
    } else if (kind == "weak key") {
        options.rsaBits = 768;
    } else if (kind == "weak signature") {
        options.sha1 = true;
    }
    // Every case but those of the authority itself comes through an
    // intermediate, as a company's servers do.
    const bool intermediate = signer == &m_authority;
    const TestCertificate issuer = intermediate ? server(issuing) : TestCertificate();
    const TestCertificate portal = TestCertificate::make(options, intermediate ? &issuer : signer);
    QVERIFY(!portal.certificate.isNull());
    // The site's certificate comes first, then what issued it. The trusted authority is not sent,
    // as the bundle has it; m_other is, so that the warning can name the unknown root.
    QList<QSslCertificate> chain{portal.certificate};
    if (intermediate && sendIssuing)
        chain << issuer.certificate;
    else if (signer == &m_other)
        chain << m_other.certificate;
    LocalHttpsServer https;
    QVERIFY(https.start(chain, portal.key));
    PaneWindow w;
    w.goHome(https.url(QStringLiteral("/portal")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), warningTitle, engineTimeout);

    const auto dayOf = [](const QDateTime &time) {
        return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    // Without an intermediate, issuer is a null certificate, so the site's own stands in. Those
    // rows have no {issuing} in their text, and the date is not used.
    const QSslCertificate &by = intermediate ? issuer.certificate : portal.certificate;
    // A start in the future means "not yet valid", so the start date is expected; otherwise it is
    // the expiry date. With validFromDays at 2 {leaf} is the effective date, with -30 the expiry
    // date.
    problem = problem.arg(name)
                  .replace(QStringLiteral("{leaf}"),
                           dayOf(options.validFromDays > 0 ? portal.certificate.effectiveDate()
                                                           : portal.certificate.expiryDate()))
                  .replace(QStringLiteral("{issuing}"),
                           dayOf(issuing.validFromDays > 0 ? by.effectiveDate() : by.expiryDate()));
    const QString text = evaluate(*w.pane, QStringLiteral("document.body.innerText")).toString();
    QVERIFY2(text.contains(problem), qPrintable(problem + QStringLiteral(" / ") + text));
    // A fault of an intermediate is no fault of the computer's clock.
    if (kind.startsWith(QLatin1String("intermediate")))
        QVERIFY2(!text.contains(QStringLiteral("日期和时间")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("127.0.0.1")), qPrintable(text));
    // The certificate's own words are shown as text, never as markup.
    QVERIFY2(text.contains(QStringLiteral("CN=") + name), qPrintable(text));
    // The issuer shown is the unknown authority, the certificate itself when self-signed, or the
    // intermediate, even when the server did not send it.
    QVERIFY2(text.contains(signer == &m_other ? QStringLiteral("CN=Someone Else's CA")
                               : !signer      ? QStringLiteral("CN=") + name
                                              : QStringLiteral("CN=Quorvil Test Issuing CA")),
             qPrintable(text));
    QVERIFY2(text.contains(fingerprintOf(portal.certificate)), qPrintable(text));
    QVERIFY2(text.contains(dayOf(portal.certificate.expiryDate())), qPrintable(text));
    QCOMPARE(evaluate(*w.pane, QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);
    // Compares the link's presence with the row, so a missing button and an unexpected one both
    // fail.
    QCOMPARE(evaluate(*w.pane, QStringLiteral("!!document.getElementById('proceed')")).toBool(),
             button);
    if (button)
        QVERIFY(text.contains(QStringLiteral("继续前往 127.0.0.1（不安全）")));
    else if (!exceptions)
        QVERIFY(text.contains(QStringLiteral("系统管理员不允许")));
    QCOMPARE(https.requests(), QByteArrayList());
    // Remembered for keepsNothingOnDisk, which searches for every certificate that was warned of
    // here.
    m_seenOnDisk.append(portal.certificate.toDer());
}

// Only the user's click on the warning goes on; a page that knows the link
// cannot follow it. Once the user went on, that certificate is taken for
// that host by every pane until the program ends.
void TestCertificates::goesOnOnlyAtTheUsersClick()
{
    const TestCertificate portal = server({QStringLiteral("portal"), {}, {"127.0.0.1"}}, false);
    LocalHttpsServer https;
    QVERIFY(https.start({portal.certificate}, portal.key));
    const QUrl url = https.url(QStringLiteral("/portal"));
    PaneWindow w;
    w.goHome(url.toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), warningTitle, engineTimeout);
    // The href property is the resolved absolute address. It begins with the site's own URL, as
    // checked next.
    const QString link =
        evaluate(*w.pane, QStringLiteral("document.getElementById('proceed').href")).toString();
    QVERIFY(link.startsWith(url.toString()));

    // A web page that follows the warning's own link meets the warning
    // again, and the server sees nothing.
    LocalHttpServer http;
    QVERIFY(http.start());
    http.addPage("/forger.html",
                 "<html><head><title>forger</title></head><body>"
                 "<a id='a' href='"
                     + link.toUtf8()
                     + "'>go</a><script>"
                       "document.getElementById('a').click();</script></body></html>");
    w.goHome(http.url(QStringLiteral("/forger.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), warningTitle, engineTimeout);
    // Leaves time for a page that got through to appear before the title and the server's requests
    // are checked.
    QTest::qWait(500);
    QCOMPARE(titleOf(*w.pane), warningTitle);
    QCOMPARE(https.requests(), QByteArrayList());

    // The user clicks it.
    const QVariantList box =
        evaluate(*w.pane,
                 QStringLiteral("(r => [r.left + r.width / 2, r.top + r.height / 2])("
                                "document.getElementById('proceed').getBoundingClientRect())"))
            .toList();
    // The centre of the link relative to the viewport: a link at left 100 and 80 wide gives x =
    // 140. It serves as a widget position below.
    QCOMPARE(box.size(), 2);
    // The view's focus proxy is the child widget that receives input for the page; a click sent to
    // the view itself would not reach the link.
    QWidget *surface = viewOf(*w.pane)->focusProxy();
    QVERIFY(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/portal"), engineTimeout);
    // The pane shows the plain address again, not the longer link that was clicked.
    QCOMPARE(w.pane->url(), url);

    // Another pane goes there straight away.
    PaneWindow other;
    other.goHome(url.toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*other.pane), QStringLiteral("/portal"), engineTimeout);
    // One request from each pane; the warned visits and the forged click added none.
    QCOMPARE(https.requests().count("GET /portal HTTP/1.1"), 2);
    m_seenOnDisk.append(portal.certificate.toDer());

    // The exception is for that certificate on that host: another
    // certificate on the host, or the certificate on another name of the
    // same server, is warned of.
    const TestCertificate changed = server({QStringLiteral("portal"), {}, {"127.0.0.1"}}, false);
    LocalHttpsServer renewed;
    QVERIFY(renewed.start({changed.certificate}, changed.key));
    w.goHome(renewed.url(QStringLiteral("/changed")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), warningTitle, engineTimeout);
    // Moves the pane off the warning first. Otherwise the old warning's title would satisfy the
    // next check before the new navigation had done anything.
    const auto plain = [&] {
        w.goHome(http.url(QStringLiteral("/plain.html")).toString());
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("plain"), engineTimeout);
    };
    http.addPage("/plain.html", "<html><head><title>plain</title></head></html>");
    plain();
    QUrl byName = url;
    // Same server, port and certificate as before; only the host name differs from the one the
    // user accepted.
    byName.setHost(QStringLiteral("localhost"));
    w.goHome(byName.toString());
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane) != QStringLiteral("plain"), engineTimeout);
    QCOMPARE(titleOf(*w.pane), warningTitle);
    // The tab is what innerText puts between two table cells, so this finds the host's row in the
    // details.
    QVERIFY(bodyOf(*w.pane).contains(QStringLiteral("主机\tlocalhost")));
    QCOMPARE(renewed.requests(), QByteArrayList());
    QCOMPARE(https.requests().count("GET /portal HTTP/1.1"), 2);

    // Once the administrator forbids exceptions, the host is warned of at
    // its next navigation, though the engine took the certificate before,
    // and the warning offers no way on.
    setExceptionsAllowed(false);
    plain();
    w.goHome(url.toString());
    QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane) != QStringLiteral("plain"), engineTimeout);
    QCOMPARE(titleOf(*w.pane), warningTitle);
    const QString text = bodyOf(*w.pane);
    QVERIFY2(text.contains(QStringLiteral("系统管理员不允许")), qPrintable(text));
    // The fingerprint shows that the warning is about the very certificate that was accepted
    // earlier.
    QVERIFY2(text.contains(fingerprintOf(portal.certificate)), qPrintable(text));
    QVERIFY(!evaluate(*w.pane, QStringLiteral("!!document.getElementById('proceed')")).toBool());
    QCOMPARE(https.requests().count("GET /portal HTTP/1.1"), 2);
}

// A server that asks for a client certificate gets none when there is none,
// and the one the user picks from the list otherwise.
void TestCertificates::answersClientCertificateRequests()
{
    const TestCertificate portal = server({QStringLiteral("portal"), {}, {"127.0.0.1"}});
    LocalHttpsServer https;
    // The third argument makes the server ask for a client certificate.
    QVERIFY(https.start({portal.certificate}, portal.key, true));
    PaneWindow w;
    w.goHome(https.url(QStringLiteral("/none")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/none"), engineTimeout);
    QVERIFY(https.clientCertificate().isNull());

    TestCertificate::Options options{QStringLiteral("张三"), {}, {}};
    options.client = true;
    const TestCertificate mine = server(options);
    // The store belongs to the profile, so what is added here is available beyond this pane and is
    // removed again at the end of the test.
    QWebEngineClientCertificateStore *store =
        viewOf(*w.pane)->page()->profile()->clientCertificateStore();
    store->add(mine.certificate, mine.key);
    // A second server means a fresh handshake, so the certificate is asked for again now that the
    // store holds one.
    LocalHttpsServer asking;
    QVERIFY(asking.start({portal.certificate}, portal.key, true));
    QStringList shown;
    QString message;
    bool blocksOnlyThePane = false;
    bool goHome = false;
    QTimer answer;
    // Polls for the dialog while the test waits below. It stops itself at the first dialog found,
    // so it handles one per start, and it only records what it sees for the test to check
    // afterwards.
    connect(&answer, &QTimer::timeout, this, [&] {
        const QList<QDialog *> open = openDialogs(DialogDriver::named("ClientCertificateDialog"));
        if (open.isEmpty())
            return;
        answer.stop();
        QDialog *dialog = open.first();
        // The dialog must be non-modal, with no other modal window active, while the view of this
        // pane is disabled.
        blocksOnlyThePane = dialog->windowModality() == Qt::NonModal
            && !QApplication::activeModalWidget() && !viewOf(*w.pane)->isEnabled();
        message = dialog->findChild<QLabel *>(QStringLiteral("message"))->text();
        const auto *list = dialog->findChild<QTreeWidget *>();
        // Flattens the first entry into header and value pairs, so column 0 fills positions 0 and
        // 1, and column 1 fills 2 and 3.
        for (int i = 0; i < list->columnCount(); ++i)
            shown << list->headerItem()->text(i) << list->topLevelItem(0)->text(i);
        if (goHome)
            w.goHome(https.url(QStringLiteral("/home")).toString());
        else
            dialog->accept();
    });
    answer.start(20);
    w.goHome(asking.url(QStringLiteral("/mine")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/mine"), engineTimeout);
    QVERIFY(blocksOnlyThePane);
    QCOMPARE(
        message,
        QStringLiteral("选择一个证书，向 127.0.0.1:%1 证明您的身份：").arg(asking.serverPort()));
    QCOMPARE(shown.mid(0, 4), (QStringList{"颁发给", "张三", "颁发者", "Quorvil Test Company CA"}));
    QCOMPARE(asking.clientCertificate(), mine.certificate);

    // Home while the list is open closes it, sends no certificate and opens
    // the home page.
    LocalHttpsServer again;
    QVERIFY(again.start({portal.certificate}, portal.key, true));
    // Makes the timer's handler go to the home page instead of accepting. The flag below is reset
    // so that the second dialog has to prove its modality anew.
    goHome = true;
    blocksOnlyThePane = false;
    // Needs a restart, because the handler stopped the timer at the first dialog.
    answer.start(20);
    w.goHome(again.url(QStringLiteral("/again")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/home"), engineTimeout);
    store->remove(mine.certificate);
    QVERIFY(blocksOnlyThePane);
    QVERIFY(openDialogs(DialogDriver::named("ClientCertificateDialog")).isEmpty());
    QVERIFY(again.clientCertificate().isNull());
}

// No exception, and no certificate, is written to the profile's folder, the
// user's NSS database or the system's store.
void TestCertificates::keepsNothingOnDisk()
{
    // An empty list would make the search below pass without looking for anything.
    QVERIFY(!m_seenOnDisk.isEmpty());
    unloadAllWindows();
    // Gives the engine time to write out what it still holds after the windows are gone.
    QTest::qWait(1000);
    QByteArrayList needles;
    // Looks for the raw DER bytes and also for the SHA-256 in lowercase hex, since a store of
    // exceptions might keep just the hash.
    for (const QByteArray &der : std::as_const(m_seenOnDisk))
        needles << der << QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex();
    int read = 0;
    const QStringList found = filesHolding(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), needles, &read);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
    // Guards against a search that found nothing because it read no file at all.
    QVERIFY(read > 0);

    // The user's NSS database is only read (the engine makes its folder),
    // and the system's store too.
    QStringList written;
    // Lists files only, hidden ones included, so the empty nssdb folder made in initTestCase does
    // not count as written.
    QDirIterator nssdb(m_home.filePath(QStringLiteral(".pki")),
                       QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (nssdb.hasNext())
        written << nssdb.next();
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
    QFile bundle(m_store.filePath(QStringLiteral("ca-certificates.crt")));
    QVERIFY(bundle.open(QIODevice::ReadOnly));
    QCOMPARE(bundle.readAll(), m_bundle);
}

QUORVIL_TEST_MAIN(TestCertificates)
#include "tst_certificates.moc"
