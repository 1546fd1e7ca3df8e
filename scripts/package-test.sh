#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, starts the installed
# browser under Xvfb, checks that its main window appears and that the engine
# loads from /usr, closes it and removes the package again.
# Usage: scripts/package-test.sh [build-dir]   (default: build-package)
# Exits non-zero on the first failure.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
title='Quorvil浏览器'

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y)

results=()
work=$(mktemp -d)
xvfb_pid=
app_pid=
server_pid=
installed_by_us=

summary() {
    echo
    echo "== package test summary"
    printf '%s\n' "${results[@]}"
}

pass() { results+=("PASS  $1"); echo "-- PASS: $1"; }

fail() {
    results+=("FAIL  $1")
    echo "-- FAIL: $1" >&2
    [ $# -lt 2 ] || [ ! -f "$2" ] || { echo "   --- $2:" >&2; tail -n 40 "$2" >&2; }
    exit 1
}

cleanup() {
    local status=$?
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
    if [ -n "$installed_by_us" ] && dpkg-query -W -f='${Status}' quorvil 2>/dev/null | grep -q 'ok installed'; then
        "${apt[@]}" remove quorvil >/dev/null 2>&1
    fi
    rm -rf "$work"
    summary
    [ "$status" -eq 0 ] && echo "package test passed" || echo "package test FAILED" >&2
    exit "$status"
}
trap cleanup EXIT

for tool in cmake cpack dpkg-deb Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || fail "tool $tool is installed (bash scripts/setup-debian.sh test)"
done

# --- build the package
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIL_BUILD_TESTS=OFF \
        >"$work/configure.log" 2>&1 || fail "configure $dir" "$work/configure.log"
fi
cmake --build "$dir" --parallel >"$work/build.log" 2>&1 || fail "build $dir" "$work/build.log"
rm -f "$dir"/quorvil_*.deb
(cd "$dir" && cpack -G DEB) >"$work/cpack.log" 2>&1 || fail "cpack -G DEB" "$work/cpack.log"
debs=("$dir"/quorvil_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack wrote one quorvil_*.deb" "$work/cpack.log"
deb=$(realpath "${debs[0]}")
pass "built $(basename "$deb")"

# An input method for Chinese typing is recommended, not required, and each
# alternative is a package the archive has.
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = 'fcitx5-frontend-qt6 | ibus' ] || fail "Recommends: fcitx5-frontend-qt6 | ibus (is '$recommends')"
dpkg-deb -f "$deb" Depends | grep -Eq 'fcitx|ibus' && fail "no input method in Depends"
for pkg in fcitx5-frontend-qt6 ibus; do
    apt-cache show "$pkg" >/dev/null 2>&1 || fail "the archive has $pkg (apt-get update?)"
done
pass "Recommends: $recommends"

# --- install it
if dpkg-query -W -f='${Status}' quorvil 2>/dev/null | grep -q 'ok installed'; then
    echo "note: quorvil is installed already; it is reinstalled from the new package and removed at the end"
fi
installed_by_us=1
# Without the recommended input method: the test leaves the machine as it was.
"${apt[@]}" install --no-install-recommends --reinstall "$deb" >"$work/install.log" 2>&1 || fail "apt-get install $deb" "$work/install.log"
dpkg-query -W -f='${Status}' quorvil | grep -q 'ok installed' || fail "dpkg lists quorvil as installed"
for path in /usr/bin/quorvil /usr/share/applications/quorvil.desktop; do
    [ -e "$path" ] || fail "installed $path"
done
pass "apt-get install ./$(basename "$deb")"

# --- the administrator's policy is read at fixed places only
# The tests move the policy's files into their own folders through a function
# that only their main defines; the installed programs have no trace of it.
for program in /usr/bin/quorvil /usr/bin/quorvil-options; do
    if nm -D "$program" | grep -q quorvilPolicyFilesForTests || readelf -rW "$program" | grep -q quorvilPolicyFilesForTests; then
        fail "$program has no hook to move the policy's files"
    fi
done
pass "the installed programs have no hook to move the policy's files"

# A user's own folder in XDG_CONFIG_DIRS, whose [Policy] locks its home page,
# sets no policy: Home opens the user's page, served on 127.0.0.1, and never
# the page of that folder. The machine's /etc/xdg is not written.
mkdir -p "$work/www" "$work/xdg/quorvil" "$work/home/config/quorvil"
echo '<title>user</title>' >"$work/www/user.html"
echo '<title>folder</title>' >"$work/www/folder.html"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/www" 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "a page server on 127.0.0.1 started" "$work/server.log"
printf '[General]\nHomePage=http://127.0.0.1:%s/folder.html\n[Policy]\nHomePageLocked=yes\n' "$port" \
    >"$work/xdg/quorvil/browser.ini"
printf '[General]\nHomePage=http://127.0.0.1:%s/user.html\n' "$port" >"$work/home/config/quorvil/browser.ini"

# --- start it under Xvfb, on a display that Xvfb picks itself
exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {displayfd}>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb started" "$work/xvfb.log"
export DISPLAY=":$(head -n1 "$work/display")"
pass "Xvfb on $DISPLAY"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
    XDG_CONFIG_DIRS="$work/xdg:/etc/xdg" /usr/bin/quorvil >"$work/quorvil.log" 2>&1 &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
[ -n "$window" ] || fail "main window \"$title\" appears within 30 s" "$work/quorvil.log"
[ "$(xdotool getwindowpid "$window")" = "$app_pid" ] || fail "the window belongs to /usr/bin/quorvil"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = 970x634 ] || fail "main window is 970x634 (is $geometry)"
pass "main window \"$title\" appears ($geometry)"

# The house loads the engine plugin; it must come from the package's tree.
xdotool mousemove --window "$window" 22 22 click 1
engine=
for _ in $(seq 300); do
    engine=$(grep -o '/[^ ]*libquorvil_webengine\.so' "/proc/$app_pid/maps" 2>/dev/null | head -n1)
    [ -n "$engine" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$engine" ] || fail "the house loads the engine plugin within 30 s" "$work/quorvil.log"
case "$engine" in
    /usr/lib/*) ;;
    *) fail "the engine plugin is loaded from /usr/lib (is $engine)" ;;
esac
pass "engine plugin loaded from $engine"

for _ in $(seq 300); do
    grep -q 'GET /user.html' "$work/server.log" && break
    sleep 0.1
done
grep -q 'GET /user.html' "$work/server.log" || fail "Home opens the user's page within 30 s" "$work/server.log"
grep -q 'GET /folder.html' "$work/server.log" && fail "the user's folder in XDG_CONFIG_DIRS locks no home page" "$work/server.log"
pass "a [Policy] in a folder of XDG_CONFIG_DIRS sets nothing: Home opened the user's page"

# --- close it the way a window manager's close box does

# The first pane turns the window into an OpenGL one, which Qt does by
# creating a new native window some moments after the engine loads: a window
# looked up too early may be gone by the time the message reaches it, so look
# it up again until the program ends.
for _ in $(seq 20); do
    window=$(timeout 10 xdotool search --all --onlyvisible --pid "$app_pid" --name "^${title}\$" 2>/dev/null | tail -n1)
    [ -n "$window" ] && python3 scripts/closewindow.py "$window" >>"$work/close.log" 2>&1
    for _ in $(seq 30); do
        kill -0 "$app_pid" 2>/dev/null || break 2
        sleep 0.1
    done
done
kill -0 "$app_pid" 2>/dev/null && fail "the program ends within 60 s of closing its main window" "$work/quorvil.log"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program exits with status 0 (was $status)" "$work/quorvil.log"
pass "closing the main window ends the program (status 0)"

# --- remove it
"${apt[@]}" remove quorvil >"$work/remove.log" 2>&1 || fail "apt-get remove quorvil" "$work/remove.log"
installed_by_us=
for path in /usr/bin/quorvil /usr/share/applications/quorvil.desktop "$engine"; do
    [ ! -e "$path" ] || fail "apt-get remove deletes $path"
done
pass "apt-get remove quorvil deletes /usr/bin/quorvil"
