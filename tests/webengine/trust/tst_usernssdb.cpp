/*
 * Checks that the engine accepts a server whose issuer is known from the user's NSS database
 * alone. The test builds a home folder with such a database, points the system bundle at an
 * unrelated root and loads a page over HTTPS from a local server. Digests of the database's files
 * are taken before the window opens and compared once the windows are unloaded, so a change made
 * in between fails the test.
 */
#include "enginepane.h"
#include "localhttpsserver.h"
#include "testcertificates.h"
#include "testmain.h"
#include "windowreset.h"
#include "writefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int engineTimeout = 15000;

// Each file of the folder with the SHA-256 of its bytes.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    // Keyed by path, so an added, removed or changed file makes two maps differ. A file that
    // cannot be opened is left out.
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            found.insert(file.fileName(),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return found;
}

bool certutil(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("certutil"), arguments);
    // waitForFinished() also returns false when the tool could not be started, so a missing
    // certutil is reported like a failed run.
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        qWarning("certutil %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

// The user's own NSS database, as a user who added the company's authority
// to it (certutil, or another browser) has it: the engine still trusts what
// it holds, though the system's store does not have it, and the database
// is only read.
class TestUserNssDb : public QObject
{
    Q_OBJECT

private slots:
    void trustsWhatTheUsersDatabaseHolds();
};

void TestUserNssDb::trustsWhatTheUsersDatabaseHolds()
{
    QTemporaryDir home;
    QTemporaryDir store;
    QVERIFY(home.isValid() && store.isValid());
    qputenv("HOME", home.path().toUtf8());
    const TestCertificate authority =
        TestCertificate::make({QStringLiteral("The User's Own CA"), {}, {}, -1, 365, true, false});
    QVERIFY(!authority.certificate.isNull());
    const QString database = home.filePath(QStringLiteral(".pki/nssdb"));
    const QString authorityFile = store.filePath(QStringLiteral("own.pem"));
    QVERIFY(QDir().mkpath(database) && writeFile(authorityFile, authority.certificate.toPem()));
    QVERIFY(certutil({"-N", "-d", "sql:" + database, "--empty-password"}));
    // The trust string "C,," makes the certificate a trusted authority for TLS servers and gives
    // it no trust for mail or code signing.
    QVERIFY(certutil(
        {"-A", "-d", "sql:" + database, "-n", "own", "-t", "C,,", "-a", "-i", authorityFile}));
    // The system's store holds some other authority only.
    const QString bundle = store.filePath(QStringLiteral("ca-certificates.crt"));
    QVERIFY(writeFile(
        bundle,
        TestCertificate::make({QStringLiteral("Unrelated Root"), {}, {}, -1, 365, true, false})
            .certificate.toPem()));
    qputenv("SSL_CERT_FILE", bundle.toUtf8());
    qunsetenv("SSL_CERT_DIR");
    const QMap<QString, QByteArray> before = contentsOf(database);
    QVERIFY(!before.isEmpty());

    const TestCertificate portal =
        TestCertificate::make({QStringLiteral("portal"), {}, {"127.0.0.1"}}, &authority);
    LocalHttpsServer https;
    // The server is given the portal's certificate without its issuer, which the engine has to
    // find for itself.
    QVERIFY(https.start({portal.certificate}, portal.key));
    {
        PaneWindow w;
        w.goHome(https.url(QStringLiteral("/portal")).toString());
        // Either title ends the wait, the page's own or that of the privacy error page. A refusal
        // thus fails in the comparison below without using up the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(titleOf(*w.pane) == QStringLiteral("/portal")
                                     || titleOf(*w.pane) == QStringLiteral("隐私设置错误"),
                                 engineTimeout);
        QCOMPARE(titleOf(*w.pane), QStringLiteral("/portal"));
    }
    unloadAllWindows();
    QCOMPARE(contentsOf(database), before);
}

QUORVIL_TEST_MAIN(TestUserNssDb)
#include "tst_usernssdb.moc"
