#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Usage: scripts/setup-debian.sh [run|test]
set -euo pipefail

need=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-webengine-dev qt6-pdf-dev qt6-qpa-plugins qt6-translations-l10n libssl-dev
      libnss3-dev
      libfontconfig-dev fonts-noto-cjk)
if [ "${1:-run}" = test ]; then
    need+=(xvfb xauth xdotool imagemagick python3 desktop-file-utils appstream
           binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine64
           clang libclang-rt-14-dev clang-format
           dbus-daemon at-spi2-core python3-pyatspi poppler-utils qpdf
           # certutil, which makes a user's own NSS database in a trust test.
           libnss3-tools
           # The intranet of tests/intranet/: web, Kerberos, proxy and wiki servers.
           openssl apache2 libapache2-mod-auth-gssapi libapache2-mod-php php-cli
           krb5-kdc krb5-admin-server krb5-user squid mediawiki php-sqlite3)
fi
bash "$(dirname "$0")/install-packages.sh" "${need[@]}"
