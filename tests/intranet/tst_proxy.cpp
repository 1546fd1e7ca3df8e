#include "enginepane.h"
#include "intranet.h"
#include "testmain.h"
#include "windowreset.h"

#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int engineTimeout = 20000;
const QString homeTitle = QStringLiteral("内网首页");

} // namespace

// squid with Basic proxy authentication in front of the intranet. Only squid
// knows the intranet's name (its own hosts file), so every page of that name
// goes through it: plain ones as requests, https ones through CONNECT.
class TestProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void signsInToTheProxy();

private:
    Intranet m_intranet;
    QTemporaryDir m_home;
};

void TestProxy::initTestCase()
{
    QString why;
    QVERIFY2(m_intranet.startTest(m_home, {}, &why), qPrintable(why));
    // The desktop's proxy, read by the engine when it starts.
    const QByteArray proxy = "http://127.0.0.1:" + m_intranet.value("INTRANET_PROXY_PORT").toUtf8();
    qputenv("http_proxy", proxy);
    qputenv("https_proxy", proxy);
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

void TestProxy::cleanup()
{
    unloadAllWindows();
}

// The proxy's 407 opens a dialog that names the proxy and its realm. Three
// wrong passwords leave squid's refusal; the right one opens the plain page,
// and an https page through CONNECT opens with what was given, unasked.
void TestProxy::signsInToTheProxy()
{
    const QString user = m_intranet.value("INTRANET_PROXY_USER");
    const QString password = m_intranet.value("INTRANET_PROXY_PASSWORD");
    const QString host = m_intranet.value("INTRANET_PROXY_HOST");
    const QString squidLog = m_intranet.value("INTRANET_SQUID_ACCESS_LOG");
    const QString plain =
        m_intranet.url("INTRANET_HTTP_PORT", QStringLiteral("/"), host).toString();
    const QString secure =
        m_intranet.url("INTRANET_FULL_PORT", QStringLiteral("/"), host).toString();
    const QString proxyMessage = QStringLiteral("代理服务器 127.0.0.1 要求提供用户名和密码。");
    const QString proxyRealm =
        QStringLiteral("服务器提示：") + m_intranet.value("INTRANET_PROXY_REALM");

    const qint64 wrongStart = Intranet::logSize(squidLog);
    {
        const QStringList wrong{user, QStringLiteral("wrong-password")};
        SignInAnswers driver({wrong, wrong, wrong, wrong});
        PaneWindow w;
        w.goHome(plain);
        INTRANET_TRY(driver.shown.size() == 3, "", engineTimeout);
        // squid's own page, in the language the browser asks for.
        INTRANET_TRY(!titleOf(*w.pane).isEmpty() && !titleOf(*w.pane).contains(host),
                     qPrintable(titleOf(*w.pane)), engineTimeout);
        QTest::qWait(500);
        QCOMPARE(driver.shown.size(), 3);
        QVERIFY2(titleOf(*w.pane) != homeTitle, qPrintable(titleOf(*w.pane)));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(driver.shown[i].message, proxyMessage);
            QCOMPARE(driver.shown[i].realm, proxyRealm);
            QCOMPARE(driver.shown[i].retry, i > 0);
        }
        // squid refused each of the three with the name given, and let none
        // through.
        const QByteArray refused = "TCP_DENIED/407 ";
        const QByteArrayList lines = Intranet::logFrom(squidLog, wrongStart).split('\n');
        int refusedWithName = 0;
        for (const QByteArray &line : lines) {
            QVERIFY2(!line.contains(" TCP_MISS/"), line.constData());
            if (line.contains(refused)
                && line.contains(" GET " + plain.toUtf8() + ' ' + user.toUtf8() + ' '))
                ++refusedWithName;
        }
        QCOMPARE(refusedWithName, 3);
    }

    const qint64 logStart = Intranet::logSize(squidLog);
    SignInAnswers driver({{user, password}});
    PaneWindow w;
    w.goHome(plain);
    INTRANET_TRY(titleOf(*w.pane) == homeTitle, qPrintable(titleOf(*w.pane)), engineTimeout);
    QCOMPARE(driver.shown.size(), 1);
    QCOMPARE(driver.shown[0].message, proxyMessage);
    QCOMPARE(driver.shown[0].realm, proxyRealm);

    w.goHome(secure);
    // The page, or the engine's error page, which is titled with the host.
    INTRANET_TRY(viewOf(*w.pane)->url().scheme() == "https"
                     && (titleOf(*w.pane) == homeTitle || titleOf(*w.pane) == host),
                 qPrintable(titleOf(*w.pane)), engineTimeout);
    QCOMPARE(titleOf(*w.pane), homeTitle);
    QCOMPARE(driver.shown.size(), 1);

    // squid writes its log line when a request ends; a tunnel ends when the
    // engine closes it, so the CONNECT is looked for in what squid saw.
    const QByteArray plainLine = "GET " + plain.toUtf8() + ' ' + user.toUtf8() + ' ';
    INTRANET_TRY(Intranet::logFrom(squidLog, logStart).contains(plainLine),
                 Intranet::logFrom(squidLog, logStart).constData(), 10000);
    unloadAllWindows();
    const QByteArray tunnel = "CONNECT " + host.toUtf8() + ':'
        + m_intranet.value("INTRANET_FULL_PORT").toUtf8() + ' ' + user.toUtf8() + ' ';
    INTRANET_TRY(Intranet::logFrom(squidLog, logStart).contains(tunnel),
                 Intranet::logFrom(squidLog, logStart).constData(), 15000);
}

QUORVIL_TEST_MAIN(TestProxy)
#include "tst_proxy.moc"
