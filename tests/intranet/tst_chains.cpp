#include "enginepane.h"
#include "intranet.h"
#include "testmain.h"
#include "windowreset.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int engineTimeout = 20000;
const QString homeTitle = QStringLiteral("内网首页");
const QString warningTitle = QStringLiteral("隐私设置错误");

} // namespace

// The company's CA in the system's bundle, and Apache with mod_ssl sending
// its chain three ways.
class TestChains : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void opensTheCompanysServers_data();
    void opensTheCompanysServers();

private:
    Intranet m_intranet;
    QTemporaryDir m_home;
};

void TestChains::initTestCase()
{
    QString why;
    QVERIFY2(m_intranet.startTest(m_home, "CertificateExceptions=yes\n", &why), qPrintable(why));
}

void TestChains::cleanup()
{
    unloadAllWindows();
}

void TestChains::opensTheCompanysServers_data()
{
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("issuerFetched");
    // The leaf alone is completed from the issuer its AIA address names; the
    // full chain's leaf names another address, which the engine may fetch
    // too before it asks the program about the root it does not know.
    QTest::newRow("full chain") << QByteArrayLiteral("INTRANET_FULL_PORT") << true << false;
    QTest::newRow("leaf alone, with AIA") << QByteArrayLiteral("INTRANET_AIA_PORT") << true << true;
    QTest::newRow("leaf alone, no AIA")
        << QByteArrayLiteral("INTRANET_NOAIA_PORT") << false << false;
}

// A server whose chain reaches the company's root opens with no warning; a
// leaf whose issuer nobody can find shows the warning page, which names the
// issuing CA the browser could not find.
void TestChains::opensTheCompanysServers()
{
    QFETCH(QByteArray, port);
    QFETCH(bool, opens);
    QFETCH(bool, issuerFetched);
    const QString log = m_intranet.value("INTRANET_APACHE_ACCESS_LOG");
    const qint64 logStart = Intranet::logSize(log);
    PaneWindow w;
    // A query of this row's own: the stage's other tests use the same Apache.
    const QString query = QStringLiteral("/?chain=") + QString::fromLatin1(port).toLower();
    w.goHome(m_intranet.url(port.constData(), query).toString());
    // The page or the warning, whichever comes, then which it is.
    INTRANET_TRY(titleOf(*w.pane) == homeTitle || titleOf(*w.pane) == warningTitle,
                 qPrintable(titleOf(*w.pane)), engineTimeout);
    QCOMPARE(titleOf(*w.pane), opens ? homeTitle : warningTitle);
    QVERIFY(openDialogs([](QDialog *) { return true; }).isEmpty());
    const QByteArray served = Intranet::logFrom(log, logStart);
    QCOMPARE(served.contains("\"GET " + query.toLatin1() + " HTTP/1.1\" 200"), opens);
    if (issuerFetched)
        QVERIFY2(served.contains("\"GET /aia/issuing.crt HTTP/1.1\" "), served.constData());
    if (opens)
        return;
    // The fault is the server's: it did not send the certificate that
    // issued its own, and nothing the system trusts supplies it.
    QCOMPARE(evaluate(*w.pane, QStringLiteral("document.getElementById('problem').innerText"))
                 .toString(),
             QStringLiteral("服务器没有发送颁发网站证书“localhost”的证书“Quorvil Test Issuing "
                            "CA”，您的系统也不认识这个颁发机构。"));
    QCOMPARE(
        evaluate(*w.pane, QStringLiteral("document.getElementById('issuer').innerText")).toString(),
        QStringLiteral("CN=Quorvil Test Issuing CA, O=Quorvil Test Corp"));
}

QUORVIL_TEST_MAIN(TestChains)
#include "tst_chains.moc"
