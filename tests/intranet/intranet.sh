#!/usr/bin/env bash
# A company's intranet on 127.0.0.1, from Debian's own packages, for the
# end-to-end tests of the browser pane:
#   a company CA: root -> issuing CA -> a server certificate for localhost,
#     127.0.0.1 and intranet.quorvil.test, its issuer served over http (AIA)
#   Apache 2.4 on four ports: http; https with the full chain; https with the
#     leaf alone and its AIA address; https with a leaf alone that has none.
#     /basic/ and /digest/ ask for a password in a Chinese realm, /kerberos/
#     signs on with Negotiate (mod_auth_gssapi), /wiki/ is Debian's MediaWiki
#   an MIT Kerberos realm of its own (krb5-kdc), an HTTP service principal,
#     its keytab, and a user with a ticket in a credential cache
#   squid, which asks for its own password and lets CONNECT through to the
#     Apache ports only; it alone knows intranet.quorvil.test
# Every file is in <dir>; nothing of the machine's configuration is read for
# the daemons or changed. Each daemon runs in the foreground of a process of
# its own, known by its PID; a daemon that does not come up fails at once
# with the end of its log.
#
# Usage: tests/intranet/intranet.sh up <dir>     (writes <dir>/intranet.env)
#        tests/intranet/intranet.sh down <dir>   (stops them, removes <dir>)
# INTRANET_KEEP=1 keeps <dir> at down, for its logs.
set -euo pipefail
# The daemons and their tools are in sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin

usage() {
    echo "usage: $0 up|down <dir>" >&2
    exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2
realm=QUORVIL.TEST
proxyhost=intranet.quorvil.test
modules=/usr/lib/apache2/modules
mediawiki=/usr/share/mediawiki

say() { echo "intranet: $*"; }

# Stops what <dir>'s PID files name, the group of each, and waits a little.
stop_all() {
    local pidfile pid
    for pidfile in "$dir"/run/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            # Each daemon leads a session of its own: its helpers go with it.
            kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
        fi
    done
    for pidfile in "$dir"/run/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            say "$(basename "$pidfile" .pid) did not stop in 5 s; killed"
            kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
        fi
        rm -f "$pidfile"
    done
}

if [ "$action" = down ]; then
    [ -d "$dir" ] || exit 0
    stop_all
    if [ "${INTRANET_KEEP:-0}" != 1 ]; then
        rm -rf "$dir"
    fi
    say "down"
    exit 0
fi
[ "$action" = up ] || usage

start=$SECONDS
# What each part needs, and the package that brings it.
missing=()
need() { [ -e "$1" ] || command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need apache2 apache2
need $modules/mod_ssl.so apache2
need $modules/mod_auth_gssapi.so libapache2-mod-auth-gssapi
need $modules/libphp8.2.so libapache2-mod-php
need krb5kdc krb5-kdc
need kadmin.local krb5-admin-server
need kinit krb5-user
need squid squid
need /usr/lib/squid/basic_ncsa_auth squid
need $mediawiki/maintenance/install.php mediawiki
need php php-cli
need openssl openssl
need python3 python3
php -r 'exit(extension_loaded("pdo_sqlite") ? 0 : 1);' 2>/dev/null || missing+=(php-sqlite3)
if [ ${#missing[@]} -gt 0 ]; then
    say "missing packages: ${missing[*]} (bash scripts/setup-debian.sh test installs them)" >&2
    exit 1
fi
# A run that was not taken down (a killed test run) is taken down first.
if [ -d "$dir" ]; then
    stop_all
    rm -rf "$dir"
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# Apache's children and squid drop to a user of their own when started as
# root: they read (and where they must, write) their folders.
chmod 755 "$dir"
mkdir -p "$dir"/{run,logs,ca/aia,apache/htdocs,krb5/rcache,squid,wiki/{data,images,cache,sessions,tmp}}
asroot=false
[ "$(id -u)" -eq 0 ] && asroot=true

fail() {
    local service=$1 log=$2
    say "$service did not come up; the end of $log:" >&2
    tail -n 30 "$log" >&2 || true
    stop_all
    exit 1
}

# Waits for a daemon (by PID) to listen on a TCP port of 127.0.0.1: at most
# 5 s, and not a moment once it has ended.
wait_for() {
    local service=$1 pid=$2 port=$3 log=$4
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || fail "$service (ended)" "$log"
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    fail "$service (port $port not open after 5 s)" "$log"
}

# Starts a daemon in the foreground of a session of its own, its output in
# its log, and records its PID.
launch() {
    local name=$1 log=$2
    shift 2
    setsid "$@" </dev/null >>"$log" 2>&1 &
    echo $! >"$dir/run/$name.pid"
    echo $!
}

# Free ports of 127.0.0.1, chosen by the kernel.
read -r port_http port_full port_aia port_noaia port_proxy port_kdc < <(python3 -c '
import socket
socks = [socket.socket() for _ in range(6)]
for s in socks:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))
')

secret() { openssl rand -hex 12; }
basic_password=$(secret)
digest_password=$(secret)
kerberos_password=$(secret)
proxy_password=$(secret)
wiki_password=Wiki-$(secret)

# --- The company CA -------------------------------------------------------
ca=$dir/ca
cat >"$ca/ext.cnf" <<EOF
[root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[issuing]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[leaf_aia]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1, DNS:$proxyhost
authorityKeyIdentifier = keyid
authorityInfoAccess = caIssuers;URI:http://127.0.0.1:$port_http/aia/issuing.crt
[leaf_full]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1, DNS:$proxyhost
authorityKeyIdentifier = keyid
authorityInfoAccess = caIssuers;URI:http://127.0.0.1:$port_http/aia/full/issuing.crt
[leaf_noaia]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1, DNS:$proxyhost
authorityKeyIdentifier = keyid
EOF
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }
key "$ca/root.key"
key "$ca/issuing.key"
key "$ca/leaf.key"
openssl req -new -x509 -key "$ca/root.key" -subj "/O=Quorvil Test Corp/CN=Quorvil Test Root CA" \
    -days 30 -sha256 -extensions root -config "$ca/ext.cnf" -out "$ca/root.pem" 2>/dev/null
issue() { # <csr key> <subject> <issuer pem> <issuer key> <extensions> <out>
    openssl req -new -key "$1" -subj "$2" -out "$6.csr" 2>/dev/null
    openssl x509 -req -in "$6.csr" -CA "$3" -CAkey "$4" -CAcreateserial -days 20 -sha256 \
        -extfile "$ca/ext.cnf" -extensions "$5" -out "$6" 2>/dev/null
    rm -f "$6.csr"
}
issue "$ca/issuing.key" "/O=Quorvil Test Corp/CN=Quorvil Test Issuing CA" "$ca/root.pem" \
    "$ca/root.key" issuing "$ca/issuing.pem"
issue "$ca/leaf.key" "/O=Quorvil Test Corp/CN=localhost" "$ca/issuing.pem" "$ca/issuing.key" \
    leaf_aia "$ca/leaf-aia.pem"
issue "$ca/leaf.key" "/O=Quorvil Test Corp/CN=localhost" "$ca/issuing.pem" "$ca/issuing.key" \
    leaf_noaia "$ca/leaf-noaia.pem"
# The full chain's server has a leaf of its own, with its own AIA address, so
# that a fetch of /aia/issuing.crt comes from the leaf served alone.
issue "$ca/leaf.key" "/O=Quorvil Test Corp/CN=localhost" "$ca/issuing.pem" "$ca/issuing.key" \
    leaf_full "$ca/leaf-full.pem"
mkdir -p "$ca/aia/full"
openssl x509 -in "$ca/issuing.pem" -outform DER -out "$ca/aia/issuing.crt"
cp "$ca/aia/issuing.crt" "$ca/aia/full/issuing.crt"
for leaf in leaf-full leaf-aia leaf-noaia; do
    openssl verify -CAfile "$ca/root.pem" -untrusted "$ca/issuing.pem" "$ca/$leaf.pem" >/dev/null
done
chmod 644 "$ca"/*.pem "$ca/aia/issuing.crt" "$ca/aia/full/issuing.crt"
chmod 600 "$ca"/*.key

# --- Kerberos -------------------------------------------------------------
k=$dir/krb5
export KRB5_CONFIG=$k/krb5.conf
export KRB5_KDC_PROFILE=$k/kdc.conf
export KRB5RCACHEDIR=$k/rcache
cat >"$KRB5_CONFIG" <<EOF
[libdefaults]
    default_realm = $realm
    dns_lookup_kdc = false
    dns_lookup_realm = false
    dns_canonicalize_hostname = false
    rdns = false
    udp_preference_limit = 1
    default_ccache_name = FILE:$k/default.cc
[realms]
    $realm = {
        kdc = 127.0.0.1:$port_kdc
        admin_server = 127.0.0.1:1
    }
[domain_realm]
    localhost = $realm
    127.0.0.1 = $realm
    $proxyhost = $realm
[logging]
    kdc = FILE:$dir/logs/krb5kdc.log
    default = FILE:$dir/logs/krb5lib.log
EOF
cat >"$KRB5_KDC_PROFILE" <<EOF
[kdcdefaults]
    kdc_listen = 127.0.0.1:$port_kdc
    kdc_tcp_listen = 127.0.0.1:$port_kdc
[realms]
    $realm = {
        database_name = $k/principal
        key_stash_file = $k/stash
        acl_file = $k/kadm5.acl
        kadmind_listen = 127.0.0.1:1
        max_life = 1h
    }
[logging]
    kdc = FILE:$dir/logs/krb5kdc.log
EOF
: >"$k/kadm5.acl"
kdb5_util create -s -r "$realm" -P "$(secret)" >"$dir/logs/kdb5_util.log" 2>&1 ||
    fail "the Kerberos database (kdb5_util)" "$dir/logs/kdb5_util.log"
kdc_pid=$(launch krb5kdc "$dir/logs/krb5kdc.log" krb5kdc -n -r "$realm")
wait_for krb5kdc "$kdc_pid" "$port_kdc" "$dir/logs/krb5kdc.log"
kadmin() { kadmin.local -r "$realm" -q "$1" >>"$dir/logs/kadmin.log" 2>&1 || fail "kadmin.local ($1)" "$dir/logs/kadmin.log"; }
kadmin "addprinc -pw $kerberos_password alice"
# 127.0.0.1 has a service key too: were the engine to sign on to it
# unasked, it would succeed, and Apache's log would show it.
kadmin "addprinc -randkey HTTP/localhost"
kadmin "addprinc -randkey HTTP/127.0.0.1"
kadmin "ktadd -k $k/http.keytab HTTP/localhost HTTP/127.0.0.1"
echo "$kerberos_password" | KRB5CCNAME=FILE:$k/alice.cc kinit alice >"$dir/logs/kinit.log" 2>&1 ||
    fail "kinit alice" "$dir/logs/kinit.log"

# --- Passwords for Basic, Digest and the proxy --------------------------------
basic_realm="公司内网·基本认证"
digest_realm="公司内网·摘要认证"
proxy_realm="公司代理服务器"
printf 'bob:%s\n' "$(openssl passwd -apr1 "$basic_password")" >"$dir/apache/basic.passwd"
printf 'carol:%s:%s\n' "$digest_realm" \
    "$(printf '%s' "carol:$digest_realm:$digest_password" | md5sum | cut -d' ' -f1)" \
    >"$dir/apache/digest.passwd"
printf 'dave:%s\n' "$(openssl passwd -apr1 "$proxy_password")" >"$dir/squid/passwd"

# --- Pages ----------------------------------------------------------------
h=$dir/apache/htdocs
mkdir -p "$h"/{basic,digest,kerberos}
whoami_page='<!DOCTYPE html><html><head><meta charset="utf-8"><title>signed in as <?php echo htmlspecialchars($_SERVER["REMOTE_USER"] ?? ""); ?></title></head><body>ok</body></html>'
for d in basic digest kerberos; do
    printf '%s\n' "$whoami_page" >"$h/$d/index.php"
done
printf '%s\n' '<!DOCTYPE html><html><head><meta charset="utf-8"><title>内网首页</title></head><body><p>企业内网</p></body></html>' >"$h/index.html"
printf '%s\n' '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Kerberos 未登录</title></head><body>no ticket</body></html>' >"$h/kerberos-refused.html"

# --- MediaWiki --------------------------------------------------------------
w=$dir/wiki
php "$mediawiki/maintenance/install.php" --dbtype=sqlite --dbpath="$w/data" --dbname=wiki \
    --server="https://localhost:$port_full" --scriptpath=/wiki --lang=zh-cn \
    --pass="$wiki_password" --confpath="$w" 企业维基 Admin >"$dir/logs/mediawiki-install.log" 2>&1 ||
    fail "MediaWiki (install.php)" "$dir/logs/mediawiki-install.log"
cat >>"$w/LocalSettings.php" <<EOF

# The test intranet's own settings.
\$wgEnableUploads = true;
\$wgUploadDirectory = "$w/images";
\$wgUploadPath = "/wiki/images";
\$wgCacheDirectory = "$w/cache";
\$wgTmpDirectory = "$w/tmp";
\$wgUseInstantCommons = false;
\$wgEnableEmail = false;
\$wgMainCacheType = CACHE_NONE;
\$wgShowExceptionDetails = true;
EOF

# --- Apache -----------------------------------------------------------------
user_lines=""
if $asroot; then
    user_lines=$'User www-data\nGroup www-data'
    chown -R www-data:www-data "$w/data" "$w/images" "$w/cache" "$w/sessions" "$w/tmp" "$k/rcache"
    chown www-data "$k/http.keytab"
fi
chmod 600 "$k/http.keytab"
ssl_vhost() { # <port> <certificate> [chain]
    cat <<EOF
<VirtualHost 127.0.0.1:$1>
    SSLEngine on
    SSLCertificateFile $2
    SSLCertificateKeyFile $ca/leaf.key
EOF
    [ -n "${3:-}" ] && echo "    SSLCertificateChainFile $3"
    echo "</VirtualHost>"
}
conf=$dir/apache/apache2.conf
{
    cat <<EOF
ServerRoot $dir/apache
ServerName localhost
PidFile $dir/apache/httpd.pid
DefaultRuntimeDir $dir/run
Mutex file:$dir/run default
ErrorLog $dir/logs/apache-error.log
LogLevel warn
$user_lines
EOF
    for m in mpm_prefork authz_core authz_host authz_user authn_core authn_file auth_basic \
        auth_digest auth_gssapi alias mime dir setenvif headers env ssl socache_shmcb; do
        echo "LoadModule ${m}_module $modules/mod_$m.so"
    done
    cat <<EOF
LoadModule php_module $modules/libphp8.2.so
Listen 127.0.0.1:$port_http http
Listen 127.0.0.1:$port_full https
Listen 127.0.0.1:$port_aia https
Listen 127.0.0.1:$port_noaia https
StartServers 2
MinSpareServers 2
MaxSpareServers 4
MaxRequestWorkers 20
KeepAlive On
KeepAliveTimeout 2
TypesConfig /etc/mime.types
AddType application/pkix-cert .crt
AddHandler application/x-httpd-php .php
DirectoryIndex index.php index.html
AddDefaultCharset utf-8
SSLSessionCache none
SSLProtocol -all +TLSv1.2 +TLSv1.3
DocumentRoot $h
<Directory />
    AllowOverride None
    Require all denied
</Directory>
<Directory $h>
    Require all granted
</Directory>
# Whether a request came with Negotiate, never the token itself.
SetEnvIf Authorization "^Negotiate " negotiate=yes
LogFormat "%h %{remote}p \"%r\" %>s negotiate=%{negotiate}e user=%u" intranet
CustomLog $dir/logs/apache-access.log intranet

Alias /aia/ $ca/aia/
<Directory $ca/aia>
    Require all granted
</Directory>

<Location /basic/>
    AuthType Basic
    AuthName "$basic_realm"
    AuthBasicProvider file
    AuthUserFile $dir/apache/basic.passwd
    Require valid-user
</Location>
<Location /digest/>
    AuthType Digest
    AuthName "$digest_realm"
    AuthDigestProvider file
    AuthDigestDomain /digest/
    AuthUserFile $dir/apache/digest.passwd
    Require valid-user
</Location>
<Location /kerberos/>
    AuthType GSSAPI
    AuthName "Kerberos"
    GssapiCredStore keytab:$k/http.keytab
    GssapiAllowedMech krb5
    Require valid-user
    ErrorDocument 401 /kerberos-refused.html
</Location>

# MediaWiki from Debian's tree, with settings of its own: the tree's
# LocalSettings.php points under /etc, which this intranet leaves alone.
Alias /wiki/images/ $w/images/
<Directory $w/images>
    Require all granted
    php_admin_flag engine off
    Header set Content-Disposition attachment
</Directory>
Alias /wiki $mediawiki
<Directory $mediawiki>
    Require all granted
    SetEnv MW_CONFIG_FILE $w/LocalSettings.php
    php_admin_value session.save_path $w/sessions
    php_admin_value upload_tmp_dir $w/tmp
    php_admin_value sys_temp_dir $w/tmp
</Directory>

EOF
    ssl_vhost "$port_full" "$ca/leaf-full.pem" "$ca/issuing.pem"
    ssl_vhost "$port_aia" "$ca/leaf-aia.pem"
    ssl_vhost "$port_noaia" "$ca/leaf-noaia.pem"
} >"$conf"
apache2 -t -f "$conf" >"$dir/logs/apache-configtest.log" 2>&1 ||
    fail "apache2 (its configuration)" "$dir/logs/apache-configtest.log"
apache_pid=$(launch apache2 "$dir/logs/apache-error.log" apache2 -f "$conf" -DFOREGROUND)
for port in "$port_http" "$port_full" "$port_aia" "$port_noaia"; do
    wait_for apache2 "$apache_pid" "$port" "$dir/logs/apache-error.log"
done

# --- squid ------------------------------------------------------------------
s=$dir/squid
printf '127.0.0.1 %s\n' "$proxyhost" >"$s/hosts"
squid_user=""
if $asroot; then
    squid_user="cache_effective_user proxy"
    mkdir -p "$dir/logs/squid"
    chown -R proxy "$s" "$dir/logs/squid"
else
    mkdir -p "$dir/logs/squid"
fi
cat >"$s/squid.conf" <<EOF
http_port 127.0.0.1:$port_proxy
visible_hostname localhost
pid_filename $s/squid.pid
$squid_user
cache_log $dir/logs/squid/cache.log
access_log stdio:$dir/logs/squid/access.log
cache_store_log none
logfile_rotate 0
cache deny all
cache_mem 8 MB
coredump_dir $s
netdb_filename none
pinger_enable off
hosts_file $s/hosts
dns_nameservers 127.0.0.1
shutdown_lifetime 1 seconds
auth_param basic program /usr/lib/squid/basic_ncsa_auth $s/passwd
auth_param basic children 2 startup=1
auth_param basic realm $proxy_realm
acl intranet_ports port $port_http $port_full $port_aia $port_noaia
acl CONNECT method CONNECT
acl staff proxy_auth REQUIRED
http_access deny !intranet_ports
http_access deny CONNECT !intranet_ports
http_access allow staff
http_access deny all
EOF
squid -k parse -f "$s/squid.conf" >"$dir/logs/squid-parse.log" 2>&1 ||
    fail "squid (its configuration)" "$dir/logs/squid-parse.log"
squid_pid=$(launch squid "$dir/logs/squid/cache.log" squid -N -f "$s/squid.conf")
wait_for squid "$squid_pid" "$port_proxy" "$dir/logs/squid/cache.log"

# --- What the tests read ------------------------------------------------------
cat >"$dir/intranet.env" <<EOF
INTRANET_HTTP_PORT=$port_http
INTRANET_FULL_PORT=$port_full
INTRANET_AIA_PORT=$port_aia
INTRANET_NOAIA_PORT=$port_noaia
INTRANET_PROXY_PORT=$port_proxy
INTRANET_KDC_PORT=$port_kdc
INTRANET_PROXY_HOST=$proxyhost
INTRANET_ROOT_CA=$ca/root.pem
INTRANET_KRB5_CONFIG=$KRB5_CONFIG
INTRANET_TICKET_CACHE=$k/alice.cc
INTRANET_PRINCIPAL=alice@$realm
INTRANET_BASIC_REALM=$basic_realm
INTRANET_BASIC_USER=bob
INTRANET_BASIC_PASSWORD=$basic_password
INTRANET_DIGEST_REALM=$digest_realm
INTRANET_DIGEST_USER=carol
INTRANET_DIGEST_PASSWORD=$digest_password
INTRANET_PROXY_REALM=$proxy_realm
INTRANET_PROXY_USER=dave
INTRANET_PROXY_PASSWORD=$proxy_password
INTRANET_WIKI_USER=Admin
INTRANET_WIKI_PASSWORD=$wiki_password
INTRANET_APACHE_ACCESS_LOG=$dir/logs/apache-access.log
INTRANET_APACHE_ERROR_LOG=$dir/logs/apache-error.log
INTRANET_SQUID_ACCESS_LOG=$dir/logs/squid/access.log
EOF
chmod 600 "$dir/intranet.env"
say "up in $((SECONDS - start)) s: http $port_http, https $port_full (full chain)," \
    "$port_aia (leaf, AIA), $port_noaia (leaf, no AIA), proxy $port_proxy, KDC $port_kdc"
