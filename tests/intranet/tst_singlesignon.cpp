#include "enginepane.h"
#include "intranet.h"
#include "testmain.h"
#include "windowreset.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int engineTimeout = 20000;

} // namespace

// Kerberos single sign-on against mod_auth_gssapi, with the realm's own KDC
// and the user's ticket in a credential cache of the test's.
class TestSingleSignOn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void signsOnOnlyWhereAllowed_data();
    void signsOnOnlyWhereAllowed();

private:
    Intranet m_intranet;
    QTemporaryDir m_home;
};

void TestSingleSignOn::initTestCase()
{
    QString why;
    // The administrator allows localhost; 127.0.0.1, the same server, is not
    // on the list.
    QVERIFY2(m_intranet.startTest(m_home, "SingleSignOnHosts=localhost\n", &why), qPrintable(why));
    // The desktop's ticket cache: the engine reads it at each sign-on, so a
    // case takes the ticket away by removing the file.
    qputenv("KRB5CCNAME", ("FILE:" + m_home.filePath(QStringLiteral("krb5cc"))).toUtf8());
}

void TestSingleSignOn::cleanup()
{
    unloadAllWindows();
}

void TestSingleSignOn::signsOnOnlyWhereAllowed_data()
{
    QTest::addColumn<bool>("ticket");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("negotiated"); // a request came with a Negotiate token
    const QString principal = m_intranet.value("INTRANET_PRINCIPAL");
    const QString refused = QStringLiteral("Kerberos 未登录"); // the server's 401 page
    QTest::newRow("ticket, host allowed")
        << true << "localhost" << QStringLiteral("signed in as ") + principal << true;
    QTest::newRow("no ticket, host allowed") << false << "localhost" << refused << false;
    QTest::newRow("ticket, host not listed") << true << "127.0.0.1" << refused << false;
}

// With a ticket and the host allowed, the page shows the user's principal
// and no dialog asks anything. Without a ticket the server's own page shows.
// A host the administrator did not list is never sent a token, ticket or
// not: Apache's log says whether a request carried one.
void TestSingleSignOn::signsOnOnlyWhereAllowed()
{
    QFETCH(bool, ticket);
    QFETCH(QString, host);
    QFETCH(QString, title);
    QFETCH(bool, negotiated);
    const QString cache = m_home.filePath(QStringLiteral("krb5cc"));
    QFile::remove(cache);
    if (ticket)
        QVERIFY(QFile::copy(m_intranet.value("INTRANET_TICKET_CACHE"), cache));
    const QString log = m_intranet.value("INTRANET_APACHE_ACCESS_LOG");
    const qint64 logStart = Intranet::logSize(log);
    const QByteArray path =
        "/kerberos/?case=" + QByteArray(QTest::currentDataTag()).replace(',', "").replace(' ', '-');
    SignInAnswers answers({});
    PaneWindow w;
    w.goHome(m_intranet.url("INTRANET_HTTP_PORT", QString::fromLatin1(path), host).toString());
    // Signed on or refused, whichever comes, then which it is.
    INTRANET_TRY(titleOf(*w.pane).startsWith(QStringLiteral("signed in as "))
                     || titleOf(*w.pane) == QStringLiteral("Kerberos 未登录"),
                 qPrintable(titleOf(*w.pane)), engineTimeout);
    QCOMPARE(titleOf(*w.pane), title);
    QTest::qWait(300);
    QCOMPARE(answers.shown.size(), 0);
    QVERIFY(openDialogs([](QDialog *) { return true; }).isEmpty());
    QByteArrayList lines;
    for (const QByteArray &line : Intranet::logFrom(log, logStart).split('\n')) {
        if (line.contains(" /kerberos/?case="))
            lines.append(line);
    }
    QVERIFY2(!lines.isEmpty(), "Apache logged no request of this case");
    bool sentToken = false;
    for (const QByteArray &line : lines)
        sentToken = sentToken || line.contains(" negotiate=yes ");
    QVERIFY2(sentToken == negotiated, lines.join('\n').constData());
    // The server answered the first request without a token with its
    // challenge; signed on, the last one with the page.
    QVERIFY2(lines.first().contains("\" 401 "), lines.first().constData());
    const QByteArray signedOn =
        "\" 200 negotiate=yes user=" + m_intranet.value("INTRANET_PRINCIPAL").toUtf8();
    QVERIFY2(lines.last().contains(signedOn) == negotiated, lines.last().constData());
}

QUORVIL_TEST_MAIN(TestSingleSignOn)
#include "tst_singlesignon.moc"
