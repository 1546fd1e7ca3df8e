#include "testcertificates.h"
#include "writefile.h"

#include "webengine/trust/enginetrust.h"

#include <QTemporaryDir>
#include <QtTest>

// NSS names a member "slots", which Qt's headers make a keyword.
#undef slots
#include <cert.h>
#include <certdb.h>
#include <nss.h>
#include <pk11pub.h>
#include <secmod.h>

namespace {

// One of NSS's built-in roots, in DER, read from the module under a name of
// the test's own and unloaded again, so that the browser finds it unloaded.
QByteArray aBuiltInRoot()
{
    char spec[] = "name=\"Roots the test reads\" library=\"libnssckbi.so\"";
    SECMODModule *module = SECMOD_LoadUserModule(spec, nullptr, PR_FALSE);
    if (!module || !module->loaded || module->slotCount < 1)
        return {};
    QByteArray der;
    if (CERTCertList *list = PK11_ListCertsInSlot(module->slots[0])) {
        if (!CERT_LIST_EMPTY(list)) {
            const SECItem &item = CERT_LIST_HEAD(list)->cert->derCert;
            der = QByteArray(reinterpret_cast<const char *>(item.data), int(item.len));
        }
        CERT_DestroyCertList(list);
    }
    SECMOD_UnloadUserModule(module);
    SECMOD_DestroyModule(module);
    return der;
}

struct Found
{
    bool exists = false;
    bool permanent = false; // in a database or module, not only in memory
    bool issuesServers = false;
};

Found find(const QByteArray &der)
{
    QByteArray copy = der;
    SECItem item{siBuffer, reinterpret_cast<unsigned char *>(copy.data()),
                 static_cast<unsigned int>(copy.size())};
    CERTCertificate *certificate = CERT_FindCertByDERCert(CERT_GetDefaultCertDB(), &item);
    if (!certificate)
        return {};
    CERTCertTrust trust;
    Found found{true, bool(certificate->isperm),
                CERT_GetCertTrust(certificate, &trust) == SECSuccess
                    && (trust.sslFlags & CERTDB_TRUSTED_CA)};
    CERT_DestroyCertificate(certificate);
    return found;
}

} // namespace

// The system's authorities given to the engine's NSS: a company's own
// authority becomes a certificate trusted to issue servers', one that NSS's
// built-in roots already hold is left to them (the engine loads them at its
// start) and not given again.
class TestEngineTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesOnlyWhatTheBuiltInRootsLack();
};

void TestEngineTrust::givesOnlyWhatTheBuiltInRootsLack()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    QVERIFY(NSS_NoDB_Init(nullptr) == SECSuccess);
    const QByteArray builtIn = aBuiltInRoot();
    if (builtIn.isEmpty())
        QSKIP("NSS's built-in roots (libnssckbi.so) are not installed");
    QVERIFY2(!find(builtIn).exists, "the test's own look at the built-in roots stayed loaded");

    const TestCertificate company = TestCertificate::make(
        {QStringLiteral("Quorvil Test Company CA"), {}, {}, -1, 365, true, false});
    const QByteArray companyDer = company.certificate.toDer();
    const QString bundle = home.filePath(QStringLiteral("ca-certificates.crt"));
    QVERIFY(writeFile(bundle,
                      QSslCertificate(builtIn, QSsl::Der).toPem() + company.certificate.toPem()));
    qputenv("SSL_CERT_FILE", bundle.toUtf8());
    qunsetenv("SSL_CERT_DIR");

    QString problem;
    QCOMPARE(EngineTrust::trustSystemAuthorities(&problem), 1);
    QCOMPARE(problem, QString());

    const Found own = find(companyDer);
    QVERIFY2(own.exists, "the company's authority was let go");
    QVERIFY(!own.permanent);
    QVERIFY(own.issuesServers);
    // Not held, and the built-in roots unloaded again for the engine to load.
    QVERIFY2(!find(builtIn).exists, "the built-in root was given, or the roots stayed loaded");
    SECMODModule *left = SECMOD_FindModule("Root Certs");
    if (left)
        SECMOD_DestroyModule(left);
    QVERIFY2(!left, "the built-in roots stayed loaded");
}

QTEST_GUILESS_MAIN(TestEngineTrust)
#include "tst_enginetrust.moc"
