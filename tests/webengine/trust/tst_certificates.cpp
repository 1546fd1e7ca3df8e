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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEngineClientCertificateStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int engineTimeout = 15000;
const QString warningTitle = QStringLiteral("隐私设置错误");

// The result of a script run in the pane's page, waited for.
QVariant evaluate(const QWidget &pane, const QString &script)
{
    QVariant result;
    bool done = false;
    viewOf(pane)->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(5000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

void setExceptionsAllowed(bool allowed)
{
    const QString file = qEnvironmentVariable("XDG_CONFIG_DIRS") + "/quorvil/browser.ini";
    QVERIFY(writeFile(file,
                      allowed ? "[Policy]\nCertificateExceptions=yes\n"
                              : "[Policy]\nCertificateExceptions=no\n"));
}

QString fingerprintOf(const QSslCertificate &certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

} // namespace

class TestCertificates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void trustsTheSystemsAuthorities();
    void warnsOfEveryOtherFault_data();
    void warnsOfEveryOtherFault();
    void goesOnOnlyAtTheUsersClick();
    void answersClientCertificateRequests();
    void keepsNothingOnDisk();

private:
    TestCertificate server(const TestCertificate::Options &options, bool byAuthority = true)
    {
        return TestCertificate::make(options, byAuthority ? &m_authority : nullptr);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_store;
    TestCertificate m_authority;
    TestCertificate m_other;
    QByteArrayList m_seenOnDisk; // what must never reach the profile's folder
};

void TestCertificates::initTestCase()
{
    QVERIFY(m_home.isValid() && m_store.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    Application::installLocale(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_authority = TestCertificate::make(
        {QStringLiteral("Quorvil Test Company CA"), {}, {}, -1, 365, true, false});
    m_other =
        TestCertificate::make({QStringLiteral("Someone Else's CA"), {}, {}, -1, 365, true, false});
    QVERIFY(!m_authority.certificate.isNull() && !m_other.certificate.isNull());
    // The system store of this test: a bundle as update-ca-certificates
    // writes it, with a public root and the company's authority.
    const QString bundle = m_store.filePath(QStringLiteral("ca-certificates.crt"));
    QVERIFY(writeFile(
        bundle,
        TestCertificate::make({QStringLiteral("Unrelated Root"), {}, {}, -1, 365, true, false})
                .certificate.toPem()
            + m_authority.certificate.toPem()));
    qputenv("SSL_CERT_FILE", bundle.toUtf8());
    qunsetenv("SSL_CERT_DIR");
}

void TestCertificates::cleanup()
{
    unloadAllWindows();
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
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/portal"), engineTimeout);
    QCOMPARE(https.requests().value(0), QByteArrayLiteral("GET /portal HTTP/1.1"));
    QVERIFY(!QApplication::activeModalWidget());

    // A frame of a server the system does not vouch for is refused, and
    // leaves the portal in place.
    const TestCertificate stranger = server({QStringLiteral("stranger"), {}, {"127.0.0.1"}}, false);
    LocalHttpsServer framed;
    QVERIFY(framed.start({stranger.certificate}, stranger.key));
    https.setBody("<iframe src='" + framed.url(QStringLiteral("/frame")).toEncoded()
                  + "' onload='document.title = \"framed\"'></iframe>");
    w.goHome(https.url(QStringLiteral("/with-frame")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("framed"), engineTimeout);
    QTest::qWait(500);
    QCOMPARE(titleOf(*w.pane), QStringLiteral("framed"));
    QCOMPARE(framed.requests(), QByteArrayList());
}

void TestCertificates::warnsOfEveryOtherFault_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("exceptions");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("button");
    QTest::newRow("self-signed") << 0 << true << QStringLiteral("自签名") << true;
    QTest::newRow("issuer unknown") << 1 << true << QStringLiteral("颁发者未知") << true;
    QTest::newRow("expired") << 2 << true << QStringLiteral("过期") << true;
    QTest::newRow("not yet valid") << 3 << true << QStringLiteral("才生效") << true;
    QTest::newRow("name does not match")
        << 4 << true << QStringLiteral("不是颁发给 127.0.0.1 的") << true;
    QTest::newRow("exceptions forbidden") << 0 << false << QStringLiteral("自签名") << false;
}

// Every certificate the system does not vouch for gets the program's
// warning, which names the fault and the certificate; no request reaches
// the server before the user goes on.
void TestCertificates::warnsOfEveryOtherFault()
{
    QFETCH(int, kind);
    QFETCH(bool, exceptions);
    QFETCH(QString, problem);
    QFETCH(bool, button);
    setExceptionsAllowed(exceptions);
    const QString name = QStringLiteral("portal <b>%1</b>").arg(kind);
    TestCertificate::Options options{name, {}, {"127.0.0.1"}};
    TestCertificate portal;
    QList<QSslCertificate> chain;
    switch (kind) {
    case 0:
        portal = server(options, false);
        break;
    case 1:
        portal = TestCertificate::make(options, &m_other);
        break;
    case 2:
        options.validFromDays = -30;
        options.validToDays = -1;
        portal = server(options);
        break;
    case 3:
        options.validFromDays = 2;
        portal = server(options);
        break;
    case 4:
        options.addresses.clear();
        options.dnsNames = {QStringLiteral("portal.corp.example")};
        portal = server(options);
        break;
    }
    QVERIFY(!portal.certificate.isNull());
    LocalHttpsServer https;
    QVERIFY(https.start({portal.certificate}, portal.key));
    PaneWindow w;
    w.goHome(https.url(QStringLiteral("/portal")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), warningTitle, engineTimeout);

    const QString text = evaluate(*w.pane, QStringLiteral("document.body.innerText")).toString();
    QVERIFY2(text.contains(problem), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("127.0.0.1")), qPrintable(text));
    // The certificate's own words are shown as text, never as markup.
    QVERIFY2(text.contains(QStringLiteral("CN=") + name), qPrintable(text));
    QVERIFY2(text.contains(kind == 1       ? QStringLiteral("CN=Someone Else's CA")
                               : kind == 0 ? QStringLiteral("CN=") + name
                                           : QStringLiteral("CN=Quorvil Test Company CA")),
             qPrintable(text));
    QVERIFY2(text.contains(fingerprintOf(portal.certificate)), qPrintable(text));
    QVERIFY2(text.contains(portal.certificate.expiryDate().toLocalTime().toString(
                 QStringLiteral("yyyy-MM-dd HH:mm"))),
             qPrintable(text));
    QCOMPARE(evaluate(*w.pane, QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);
    QCOMPARE(evaluate(*w.pane, QStringLiteral("!!document.getElementById('proceed')")).toBool(),
             button);
    if (button)
        QVERIFY(text.contains(QStringLiteral("继续前往 127.0.0.1（不安全）")));
    else
        QVERIFY(text.contains(QStringLiteral("系统管理员不允许")));
    QCOMPARE(https.requests(), QByteArrayList());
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
    QTest::qWait(500);
    QCOMPARE(titleOf(*w.pane), warningTitle);
    QCOMPARE(https.requests(), QByteArrayList());

    // The user clicks it.
    const QVariantList box =
        evaluate(*w.pane,
                 QStringLiteral("(r => [r.left + r.width / 2, r.top + r.height / 2])("
                                "document.getElementById('proceed').getBoundingClientRect())"))
            .toList();
    QCOMPARE(box.size(), 2);
    QWidget *surface = viewOf(*w.pane)->focusProxy();
    QVERIFY(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/portal"), engineTimeout);
    QCOMPARE(w.pane->url(), url);

    // Another pane goes there straight away.
    PaneWindow other;
    other.goHome(url.toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*other.pane), QStringLiteral("/portal"), engineTimeout);
    QCOMPARE(https.requests().count("GET /portal HTTP/1.1"), 2);
    m_seenOnDisk.append(portal.certificate.toDer());
}

// A server that asks for a client certificate gets none when there is none,
// and the one the user picks from the list otherwise.
void TestCertificates::answersClientCertificateRequests()
{
    const TestCertificate portal = server({QStringLiteral("portal"), {}, {"127.0.0.1"}});
    LocalHttpsServer https;
    QVERIFY(https.start({portal.certificate}, portal.key, true));
    PaneWindow w;
    w.goHome(https.url(QStringLiteral("/none")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/none"), engineTimeout);
    QVERIFY(https.clientCertificate().isNull());

    TestCertificate::Options options{QStringLiteral("张三"), {}, {}};
    options.client = true;
    const TestCertificate mine = server(options);
    QWebEngineClientCertificateStore *store =
        viewOf(*w.pane)->page()->profile()->clientCertificateStore();
    store->add(mine.certificate, mine.key);
    LocalHttpsServer asking;
    QVERIFY(asking.start({portal.certificate}, portal.key, true));
    QStringList shown;
    bool windowModal = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("ClientCertificateDialog"))
            return;
        answer.stop();
        windowModal = dialog->windowModality() == Qt::WindowModal;
        const auto *list = dialog->findChild<QTreeWidget *>();
        for (int i = 0; i < list->columnCount(); ++i)
            shown << list->headerItem()->text(i) << list->topLevelItem(0)->text(i);
        static_cast<QDialog *>(dialog)->accept();
    });
    answer.start(20);
    w.goHome(asking.url(QStringLiteral("/mine")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(*w.pane), QStringLiteral("/mine"), engineTimeout);
    store->remove(mine.certificate);
    QVERIFY(windowModal);
    QCOMPARE(shown.mid(0, 4), (QStringList{"颁发给", "张三", "颁发者", "Quorvil Test Company CA"}));
    QCOMPARE(asking.clientCertificate(), mine.certificate);
}

// No exception, and no certificate, is written to the profile's folder.
void TestCertificates::keepsNothingOnDisk()
{
    QVERIFY(!m_seenOnDisk.isEmpty());
    unloadAllWindows();
    QTest::qWait(1000);
    QByteArrayList needles;
    for (const QByteArray &der : std::as_const(m_seenOnDisk))
        needles << der << QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex();
    int read = 0;
    const QStringList found = filesHolding(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), needles, &read);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
    QVERIFY(read > 0);
}

QUORVIL_TEST_MAIN(TestCertificates)
#include "tst_certificates.moc"
