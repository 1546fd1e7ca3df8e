#include "enginetrust.h"

#include "systemauthorities.h"

#include <QDir>
#include <QFile>

// NSS names a member "slots", which Qt's headers make a keyword.
#undef slots
#include <cert.h>
#include <certdb.h>
#include <nss.h>
#include <prerror.h>

#include <vector>

namespace {

// The engine opens the user's database here, as NSS's sql: store, and
// goes on without one where there is none; once NSS runs, its own start
// leaves NSS as it is.
bool startNss(QString *problem)
{
    if (NSS_IsInitialized())
        return true;
    const QByteArray database = "sql:" + QFile::encodeName(QDir::homePath()) + "/.pki/nssdb";
    if (NSS_Initialize(database.constData(), "", "", SECMOD_DB, NSS_INIT_READONLY) == SECSuccess
        || NSS_NoDB_Init(nullptr) == SECSuccess)
        return true;
    *problem = QStringLiteral("NSS 无法启动（错误 %1）").arg(PR_GetError());
    return false;
}

int giveAuthorities(QString *problem)
{
    if (!startNss(problem))
        return -1;
    CERTCertDBHandle *database = CERT_GetDefaultCertDB();
    CERTCertTrust trust;
    // A certificate authority trusted to issue servers' certificates, and
    // nothing else (not mail, not code).
    if (!database || CERT_DecodeTrustString(&trust, "C,,") != SECSuccess) {
        *problem = QStringLiteral("NSS 的证书库不可用");
        return -1;
    }
    // Held until the program ends: a temporary certificate lives as long
    // as someone holds it.
    static std::vector<CERTCertificate *> held;
    int given = 0;
    const QByteArrayList authorities = SystemAuthorities::read();
    for (QByteArray der : authorities) {
        SECItem item{siBuffer, reinterpret_cast<unsigned char *>(der.data()),
                     static_cast<unsigned int>(der.size())};
        CERTCertificate *certificate =
            CERT_NewTempCertificate(database, &item, nullptr, PR_FALSE, PR_TRUE);
        if (!certificate)
            continue;
        held.push_back(certificate);
        if (certificate->isperm)
            continue;
        if (CERT_ChangeCertTrust(database, certificate, &trust) == SECSuccess)
            ++given;
    }
    return given;
}

} // namespace

int EngineTrust::trustSystemAuthorities(QString *problem)
{
    static QString reason;
    static const int given = giveAuthorities(&reason);
    if (problem)
        *problem = reason;
    return given;
}
