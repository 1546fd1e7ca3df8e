#include "enginepane.h"
#include "intranet.h"
#include "testmain.h"
#include "windowreset.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int engineTimeout = 20000;
const QString refusedTitle = QStringLiteral("401 Unauthorized"); // Apache's own page

} // namespace

// Apache's Basic (mod_auth_basic) and Digest (mod_auth_digest) sign-in, in
// realms named in Chinese.
class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void signsIn_data();
    void signsIn();

private:
    Intranet m_intranet;
    QTemporaryDir m_home;
};

void TestPasswords::initTestCase()
{
    QString why;
    QVERIFY2(m_intranet.startTest(m_home, {}, &why), qPrintable(why));
}

void TestPasswords::cleanup()
{
    unloadAllWindows();
}

void TestPasswords::signsIn_data()
{
    QTest::addColumn<QByteArray>("scheme"); // BASIC or DIGEST, as intranet.env names them
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QList<int>>("answers"); // 1 the right password, 0 a wrong one, -1 cancel
    QTest::addColumn<bool>("signedIn");
    const QByteArray http = "INTRANET_HTTP_PORT", https = "INTRANET_FULL_PORT";
    // The engine keeps what signed in for the realm's origin until it ends:
    // each row that signs in has an origin of its own.
    // clang-format off
    QTest::newRow("basic") << QByteArrayLiteral("BASIC") << http << "localhost" << QList<int>{1} << true;
    QTest::newRow("digest") << QByteArrayLiteral("DIGEST") << http << "127.0.0.1" << QList<int>{1} << true;
    QTest::newRow("basic over https, wrong then right") << QByteArrayLiteral("BASIC") << https << "localhost" << QList<int>{0, 1} << true;
    QTest::newRow("digest over https, wrong then right") << QByteArrayLiteral("DIGEST") << https << "127.0.0.1" << QList<int>{0, 0, 1} << true;
    QTest::newRow("basic, three wrong") << QByteArrayLiteral("BASIC") << https << "127.0.0.1" << QList<int>{0, 0, 0, 1} << false;
    QTest::newRow("digest, three wrong") << QByteArrayLiteral("DIGEST") << https << "localhost" << QList<int>{0, 0, 0, 1} << false;
    QTest::newRow("basic, cancelled") << QByteArrayLiteral("BASIC") << https << "127.0.0.1" << QList<int>{-1} << false;
    QTest::newRow("digest, cancelled") << QByteArrayLiteral("DIGEST") << https << "localhost" << QList<int>{-1} << false;
    // clang-format on
}

// The dialog shows the Chinese realm as Apache sent it; the right password
// signs in, a wrong one is asked again three times in a row at most, and
// cancelling shows the server's own page.
void TestPasswords::signsIn()
{
    QFETCH(QByteArray, scheme);
    QFETCH(QByteArray, port);
    QFETCH(QString, host);
    QFETCH(QList<int>, answers);
    QFETCH(bool, signedIn);
    const auto env = [&](const char *what) {
        return m_intranet.value(("INTRANET_" + scheme + '_' + what).constData());
    };
    const QString user = env("USER");
    QList<QStringList> given;
    for (int answer : answers) {
        given.append(answer < 0
                         ? QStringList()
                         : QStringList{user, answer ? env("PASSWORD") : QStringLiteral("nicht")});
    }
    const int asked = qMin(int(answers.size()), 3);
    SignInAnswers driver(given);
    PaneWindow w;
    const QString path = scheme == "BASIC" ? QStringLiteral("/basic/") : QStringLiteral("/digest/");
    w.goHome(m_intranet.url(port.constData(), path, host).toString());
    const QString title = signedIn ? QStringLiteral("signed in as ") + user : refusedTitle;
    // Signed in or refused, whichever comes, then which it is.
    INTRANET_TRY(titleOf(*w.pane).startsWith(QStringLiteral("signed in as "))
                     || titleOf(*w.pane) == refusedTitle,
                 qPrintable(titleOf(*w.pane)), engineTimeout);
    QCOMPARE(titleOf(*w.pane), title);
    QTest::qWait(300);
    QCOMPARE(driver.shown.size(), asked);
    const QString realm = env("REALM");
    QVERIFY(realm.contains(QStringLiteral("公司内网")));
    for (int i = 0; i < asked; ++i) {
        QCOMPARE(driver.shown[i].realm, QStringLiteral("服务器提示：") + realm);
        QCOMPARE(driver.shown[i].retry, i > 0);
        QCOMPARE(
            driver.shown[i].message,
            QStringLiteral("%1 要求提供用户名和密码。")
                .arg(QUrl(m_intranet.url(port.constData(), {}, host)).toString(QUrl::RemovePath)));
    }
}

QUORVIL_TEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
