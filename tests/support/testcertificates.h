#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

// Certificates made for a test, in memory: an authority of the test's own,
// and certificates it, or nobody (self-signed), issues, with the names and
// the validity a case needs. EC P-256 keys, signed with SHA-256, unless a
// case asks for a weaker key or signature.
struct TestCertificate
{
    struct Options
    {
        QString commonName;
        QStringList dnsNames;
        QStringList addresses;
        int validFromDays = -1; // days from now
        int validToDays = 30;
        bool authority = false;
        bool client = false; // for client authentication instead of a server
        int rsaBits = 0; // an RSA key of this size instead of EC P-256
        bool sha1 = false; // signed with SHA-1 instead of SHA-256
        // An authority's name constraints, as OpenSSL writes them:
        // "permitted;DNS:corp.example".
        QByteArray nameConstraints = {};
    };

    // Issued by issuer, or self-signed when issuer is null.
    static TestCertificate make(const Options &options, const TestCertificate *issuer = nullptr);

    QSslCertificate certificate;
    QSslKey key;
};
