#include "enginetrust.h"

#include "systemauthorities.h"

#include <QDir>
#include <QFile>
#include <QSet>

// NSS names a member "slots", which Qt's headers make a keyword.
#undef slots
#include <cert.h>
#include <certdb.h>
#include <nss.h>
#include <pk11pub.h>
#include <prerror.h>
#include <secmod.h>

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

// What NSS's built-in roots hold, in DER. The engine loads them at its own
// start, under this name, and trusts them; most of the system's authorities
// are among them (Debian's bundle and NSS's roots both come from Mozilla)
// and need no certificate of ours, which would cost about 13 KiB each,
// 1.8 MiB for the whole bundle. Loaded only to be read and unloaded again,
// so that the engine's own loading finds them as it expects (a second load
// of the module fails). Nothing where the module is missing: then every
// authority is given.
QSet<QByteArray> builtInRoots()
{
    SECMODModule *module = SECMOD_FindModule("Root Certs");
    const bool ours = !module;
    if (ours) {
        char spec[] = "name=\"Root Certs\" library=\"libnssckbi.so\"";
        module = SECMOD_LoadUserModule(spec, nullptr, PR_FALSE);
        if (!module)
            return {};
    }
    QSet<QByteArray> held;
    for (int i = 0; module->loaded && i < module->slotCount; ++i) {
        PK11GenericObject *objects = PK11_FindGenericObjects(module->slots[i], CKO_CERTIFICATE);
        for (PK11GenericObject *object = objects; object;
             object = PK11_GetNextGenericObject(object)) {
            SECItem der{siBuffer, nullptr, 0};
            if (PK11_ReadRawAttribute(PK11_TypeGeneric, object, CKA_VALUE, &der) != SECSuccess)
                continue;
            held.insert(QByteArray(reinterpret_cast<const char *>(der.data), int(der.len)));
            SECITEM_FreeItem(&der, PR_FALSE);
        }
        if (objects)
            PK11_DestroyGenericObjects(objects);
    }
    if (ours && module->loaded)
        SECMOD_UnloadUserModule(module);
    SECMOD_DestroyModule(module);
    return held;
}

int giveAuthorities(QString *problem)
{
    if (!startNss(problem))
        return -1;
    const QSet<QByteArray> builtIn = builtInRoots();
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
        if (builtIn.contains(der))
            continue;
        SECItem item{siBuffer, reinterpret_cast<unsigned char *>(der.data()),
                     static_cast<unsigned int>(der.size())};
        CERTCertificate *certificate =
            CERT_NewTempCertificate(database, &item, nullptr, PR_FALSE, PR_TRUE);
        if (!certificate)
            continue;
        // The user's own database's: it keeps the trust the user gave it
        // there, and lives there without being held.
        if (certificate->isperm) {
            CERT_DestroyCertificate(certificate);
            continue;
        }
        held.push_back(certificate);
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
