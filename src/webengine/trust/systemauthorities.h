#pragma once

#include <QByteArrayList>

// The certificate authorities the operating system trusts, as Debian keeps
// them with update-ca-certificates: the bundle /etc/ssl/certs/ca-certificates.crt
// (a company's authority in /usr/local/share/ca-certificates/ lands there).
// OpenSSL's own variables point elsewhere: SSL_CERT_FILE names a bundle and
// SSL_CERT_DIR folders of certificates, separated by colons; when either is
// set, only they are read. This is the one list of the system's authorities
// the browser knows: the engine's verifier is given it.
namespace SystemAuthorities {

// Each certificate of the PEM files, in DER. Read without a TLS library, so
// that the first Home loads none.
QByteArrayList read();

} // namespace SystemAuthorities
