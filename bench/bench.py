#!/usr/bin/env python3
"""Start-up, memory and launch-to-page of the browser, side by side with bare
Qt programs that do the same work, under Xvfb.

Usage: bench/bench.py [--quick] [--runs N] [--page-rounds N] [--no-build] [--no-growth] [--browser PATH]
Run through bench/run.sh, which installs what it needs first.
"""

import argparse
import datetime
import http.server
import os
import platform
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import closewindow  # noqa: E402  (the close box's message, shared with the tests)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagebench  # noqa: E402  (the pages that draw, and their frames counted on the screen)
BUILD = os.path.join(ROOT, "build-bench")
BASE_BUILD = os.path.join(BUILD, "baselines")
BROWSER = os.path.join(BUILD, "src", "quorvil")
SAME_TEXTS = os.path.join(BASE_BUILD, "same_texts")
BARE_TABS = os.path.join(BASE_BUILD, "bare_tabs")
BARE_WEBVIEW = os.path.join(BASE_BUILD, "bare_webview")
XMAPWAIT = os.path.join(BASE_BUILD, "xmapwait")
XFRAMES = os.path.join(BASE_BUILD, "xframes")
MEDIA = os.path.join(BUILD, "media")
# Without a graphics device (Xvfb has none) the browser draws in software;
# this has it draw through OpenGL (Mesa's llvmpipe here), as it does on a
# machine with a device. The bare view always draws through OpenGL.
OPENGL = {"QT_QUICK_BACKEND": "rhi"}
# The bare view drawing in software, as the browser does without a graphics
# device: no OpenGL loaded at all. The baseline of launch-to-page and of
# memory with the page; the bare view through OpenGL (Mesa's llvmpipe under
# Xvfb) stays as context.
SOFTWARE = {"QT_QUICK_BACKEND": "software", "QT_XCB_GL_INTEGRATION": "none"}
DOC = os.path.join(ROOT, "docs", "benchmarks.md")

SCREEN = "1920x1080x24"
SETTLE = 2.0          # seconds between "visible"/"loaded" and a memory reading
LOAD_TIMEOUT = 60.0
HOUSE = (23, 23)      # centre of the house, client pixels (8..38, 8..38)
GEAR = (943, 23)      # centre of the gear that opens the settings menu
INFO = (879, 119)     # centre of the menu's About entry
COMMAND7 = (184, 68)  # centre of the panel's "状态栏数值归零"
HOME_PACE = 0.25      # seconds from one Home click to the next in the growth run
WARM_PAUSE = 0.4      # seconds between a load report and the next warm Home click
WARM_CLICKS = 5       # warm Home clicks per run, the pointer resting on the house
LINK_PACE_MS = 150    # a page of the little site follows its next link this long after loading
LOAD_SAMPLE = 5.0     # seconds between two readings of the machine's load
MARK_IDLE = 18.0      # seconds more, loads paused, before the readings at a mark of a growth run
MARK_READINGS = 5     # memory readings at each mark; the median counts
MARK_GAP = 2.0        # seconds between two of them

HOME_HTML = b"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>bench home</title>
<style>body { font-family: sans-serif; margin: 2em; }</style></head>
<body><h1>Benchmark home page</h1>
<p>A small static page. When it has loaded it tells the benchmark.</p>
<ul><li>one</li><li>two</li><li>three</li></ul>
<script>
window.addEventListener('load', function () {
  fetch('/loaded?t=' + Date.now(), {cache: 'no-store'});
});
</script>
</body></html>
"""


# The little site of the browsing run: five pages in a ring, each of which
# reports its load and, unless the benchmark says stop, follows its "next"
# link. The fifth is served from localhost, a site of its own to the engine.
SITE_REPORT = """<script>
window.addEventListener('load', function () {
  fetch('/loaded?p=%(page)s&t=' + Date.now(), {cache: 'no-store'})
    .then(function (r) { return r.text(); })
    .then(function (t) { if (t === 'go') setTimeout(follow, %(pace)d); });
});
function follow() { %(follow)s }
</script>"""
SITE_LINK = "document.getElementById('next').click();"
SITE_PAGES = {
    "1": ("Start", "<p>An intranet start page.</p><ul><li><a id='next' href='/site/2.html'>News</a></li>"
          "<li><a href='/site/3.html'>Pictures</a></li><li><a href='/site/4.html'>Form</a></li></ul>",
          SITE_LINK),
    "2": ("News", "<h2>News</h2>" + "".join(f"<p>Item {i}: <a href='/site/1.html'>back</a></p>" for i in range(20))
          + "<p><a id='next' href='/site/3.html'>Pictures</a></p>", SITE_LINK),
    "3": ("Pictures", "".join(f"<img src='/site/picture.png?n={i}' width='120' height='90' alt='{i}'>"
                              for i in range(6)) + "<p><a id='next' href='/site/4.html'>Form</a></p>",
          SITE_LINK),
    "4": ("Form", "<form id='f' method='get' action='http://localhost:%(port)d/site/5.html'>"
          "<input name='who'> <textarea name='what'></textarea><button>Send</button></form>",
          "var f = document.getElementById('f'); f.who.value = 'someone'; "
          "f.what.value = 'a line of text'; f.requestSubmit();"),
    "5": ("Sent", "<p>Thank you.</p><p><a id='next' href='http://127.0.0.1:%(port)d/site/1.html'>Start</a></p>",
          SITE_LINK),
}


def site_page(name, port):
    title, body, follow = SITE_PAGES[name]
    report = SITE_REPORT % {"page": name, "pace": LINK_PACE_MS, "follow": follow % {"port": port}}
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><title>{title}</title></head>"
            f"<body><h1>{title}</h1>{body % {'port': port}}{report}</body></html>").encode()


def png(width, height, rgb):
    """A plain PNG of one colour."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


PICTURE = png(120, 90, (70, 130, 180))


# --- the local HTTP server the home page reports its load to -----------------

class LoadLog:
    """The load reports, and the counts at which the browsing run waits for
    its memory to be read before it follows the next link."""

    def __init__(self):
        self.cond = threading.Condition()
        self.times = []
        self.holds = {}
        self.stop_at = None
        self.pages = {}   # loads reported by each page of the little site

    def add(self, t, page=None):
        """Counts a load; returns what the page is told: go on, or stop."""
        with self.cond:
            self.times.append(t)
            if page:
                self.pages[page] = self.pages.get(page, 0) + 1
            n = len(self.times)
            self.cond.notify_all()
            hold = self.holds.get(n)
        if hold is not None:
            hold.wait(LOAD_TIMEOUT)
        return b"stop" if self.stop_at is not None and n >= self.stop_at else b"go"

    def hold_at(self, counts, stop_at):
        with self.cond:
            self.holds = {n: threading.Event() for n in counts}
            self.stop_at = stop_at

    def release(self, n):
        self.holds[n].set()

    def end_holds(self):
        with self.cond:
            for event in self.holds.values():
                event.set()
            self.holds, self.stop_at = {}, None

    def site_loads(self):
        with self.cond:
            pages, self.pages = self.pages, {}
            return pages

    def count(self):
        with self.cond:
            return len(self.times)

    def wait_beyond(self, n, timeout):
        """Monotonic time of load number n+1, or None after timeout."""
        end = time.monotonic() + timeout
        with self.cond:
            while len(self.times) <= n:
                left = end - time.monotonic()
                if left <= 0:
                    return None
                self.cond.wait(left)
            return self.times[n]


def start_server(log):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            page = self.path.split("?")[0]
            if page == "/loaded":
                query = dict(p.split("=", 1) for p in self.path.partition("?")[2].split("&") if "=" in p)
                body, ctype = log.add(time.monotonic(), query.get("p")), "text/plain"
            elif page == "/home.html":
                body, ctype = HOME_HTML, "text/html; charset=utf-8"
            elif page == "/site/picture.png":
                body, ctype = PICTURE, "image/png"
            elif page.startswith("/site/") and page[6:-5] in SITE_PAGES and page.endswith(".html"):
                body, ctype = site_page(page[6:-5], self.server.server_address[1]), "text/html; charset=utf-8"
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- processes, windows and memory ------------------------------------------

def children_map():
    kids = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # the command name may hold spaces and parentheses; fields follow the last ')'
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        kids.setdefault(ppid, []).append(int(entry))
    return kids


def process_tree(pid, parents=False):
    """pid and its descendants, root first; with parents, (pid, parent) pairs."""
    kids = children_map()
    tree, todo = [], [(pid, None)]
    while todo:
        p, up = todo.pop()
        tree.append((p, up) if parents else p)
        todo.extend((k, p) for k in kids.get(p, []))
    return tree


def rollup_of(pid, field="Pss:"):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith(field):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def helper_args(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().split(b"\0")
    except OSError:
        return []


def helper_type(args):
    for arg in args:
        if arg.startswith(b"--type="):
            return arg[7:].decode(errors="replace")
    return "other"


def kind_of(pid, parent, root):
    """The browser process, or the engine helper's --type. A zygote forks
    its children without exec, so they keep its command line: those of the
    sandboxed zygote are renderers, those of the unsandboxed one utility
    processes."""
    if pid == root:
        return "browser"
    kind = helper_type(helper_args(pid))
    if kind == "zygote" and parent != root:
        up = helper_args(parent)
        if helper_type(up) == "zygote":
            return "utility" if b"--no-zygote-sandbox" in up else "renderer"
    return kind


def memory_of(pid):
    """PSS and private dirty memory of pid and all its descendants, in KiB,
    the same two of the program alone (the rest is the engine's helpers),
    and of each kind of process. PSS divides each shared page among every
    process that maps it, so it moves when other programs map the same
    libraries; Private_Dirty is what the programs wrote themselves, which no
    other process moves."""
    own = None
    pss = dirty = 0
    kinds = {}
    for p, up in process_tree(pid, parents=True):
        a, b = rollup_of(p, "Pss:"), rollup_of(p, "Private_Dirty:")
        if own is None:
            own = (a, b)
        pss, dirty = pss + a, dirty + b
        k = kinds.setdefault(kind_of(p, up, pid), {"pss": 0, "private": 0, "count": 0, "each": []})
        k["pss"], k["private"], k["count"] = k["pss"] + a, k["private"] + b, k["count"] + 1
        k["each"].append(b)
    return {"pss": pss, "private": dirty, "own pss": own[0], "own private": own[1], "kinds": kinds}


def memory_at_mark(pid):
    """MARK_READINGS readings MARK_GAP apart once the loads have paused for
    MARK_IDLE more: the median of each figure, the spread of the totals, and
    every reading's private dirty memory of each renderer. One reading is
    noise: PSS moves when other programs map the same libraries, and while
    pages load the renderer's heap swings by tens of MiB between garbage
    collections; the engine gives back what it no longer holds some 6-20 s
    after the loads stop, so the readings after that are what stays."""
    time.sleep(MARK_IDLE)
    readings = []
    for i in range(MARK_READINGS):
        if i:
            time.sleep(MARK_GAP)
        readings.append(memory_of(pid))
    m = {key: statistics.median(r[key] for r in readings) for key in ("pss", "private", "own pss", "own private")}
    m["spread"] = {key: (min(r[key] for r in readings), max(r[key] for r in readings)) for key in ("pss", "private")}
    names = sorted({k for r in readings for k in r["kinds"]})
    m["kinds"] = {k: {key: statistics.median(r["kinds"].get(k, {}).get(key, 0) for r in readings)
                      for key in ("pss", "private", "count")} for k in names}
    m["renderers"] = [r["kinds"].get("renderer", {}).get("each", []) for r in readings]
    return m


def group_alive(pgid):
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[2]) == pgid and fields[0] != "Z":
            return True
    return False


class Program:
    """One run of a program under xmapwait, in its own session. With click,
    xmapwait clicks that client pixel the moment the window is mapped."""

    def __init__(self, argv, env, click=None):
        pre = ["-c", f"{click[0]},{click[1]}"] if click else []
        # the program's own error output is kept to say why it showed no window
        self.errors = tempfile.TemporaryFile()
        self.helper = subprocess.Popen([XMAPWAIT, *pre, *argv], env=env, stdout=subprocess.PIPE,
                                       stderr=self.errors)
        # the program's own standard output comes through too (Falkon writes
        # a line there): the helper's report is the line of six numbers
        line, end = [], time.monotonic() + 60
        while time.monotonic() < end:
            ready, _, _ = select.select([self.helper.stdout], [], [], end - time.monotonic())
            raw = self.helper.stdout.readline() if ready else b""
            if not raw:
                break
            line = raw.decode(errors="replace").split()
            if len(line) == 6 and line[0].isdigit():
                break
        if len(line) != 6 or not line[0].isdigit():
            self.helper.kill()
            status = self.helper.wait()
            self.errors.seek(0)
            said = self.errors.read().decode(errors="replace").strip().splitlines()[-5:]
            raise RuntimeError(f"{argv[0]} showed no window (status {status}): " + " | ".join(said))
        self.pid, self.window = int(line[0]), line[1]
        self.startup_ms, self.t0 = float(line[2]), float(line[3])
        self.origin = int(line[4]), int(line[5])
        # later MAP/UNMAP/DESTROY lines of top-level windows
        self.cond = threading.Condition()
        self.events = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.helper.stdout:
            fields = raw.decode(errors="replace").split()
            if len(fields) != 3 or fields[0] not in ("MAP", "UNMAP", "DESTROY"):
                continue
            kind, window = fields[0], fields[1]
            with self.cond:
                self.events.append((kind, window))
                self.cond.notify_all()

    def event_count(self):
        with self.cond:
            return len(self.events)

    def wait_event(self, kind, after, timeout=10.0, window=None):
        """The window of the first `kind` event past index `after`."""
        end = time.monotonic() + timeout
        with self.cond:
            while True:
                for k, w in self.events[after:]:
                    if k == kind and (window is None or w == window):
                        return w
                left = end - time.monotonic()
                if left <= 0:
                    raise RuntimeError(f"no {kind} event within {timeout} s")
                self.cond.wait(left)

    def window_kept(self):
        """Whether the first window was never unmapped or destroyed."""
        with self.cond:
            return not any(k in ("UNMAP", "DESTROY") and w == self.window for k, w in self.events)

    def stop(self):
        # SIGKILL: the engine answers SIGTERM with a slow orderly shutdown, and
        # nothing of a run is kept
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.helper.wait()
        # engine helpers that outlive the browser process still belong to its
        # group; zombies that nobody reaps do not count
        deadline = time.monotonic() + 10
        while group_alive(self.pid) and time.monotonic() < deadline:
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                break
            time.sleep(0.05)


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True, stdout=subprocess.DEVNULL)


def window_origin(window, env):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                         check=True, capture_output=True, text=True).stdout
    geo = dict(line.split("=", 1) for line in out.split())
    return int(geo["X"]), int(geo["Y"])


def click_at(env, origin, point, pause=0.1):
    xdotool(env, "mousemove", str(origin[0] + point[0]), str(origin[1] + point[1]))
    time.sleep(pause)
    xdotool(env, "click", "1")


def click_and_wait(env, log):
    """Milliseconds from a click where the pointer rests to the next load report."""
    n = log.count()
    t0 = time.monotonic()
    xdotool(env, "click", "1")
    t1 = log.wait_beyond(n, LOAD_TIMEOUT)
    if t1 is None:
        raise RuntimeError("the home page did not report its load")
    return (t1 - t0) * 1e3


def click_house(env, log, origin, pause=WARM_PAUSE):
    """Milliseconds from the click on the house to the page's load report."""
    # By screen position, which lasts even when the toolkit replaces the
    # native window. No --sync: it waits for a motion that never comes when
    # the pointer is already there.
    xdotool(env, "mousemove", str(origin[0] + HOUSE[0]), str(origin[1] + HOUSE[1]))
    time.sleep(pause)
    return click_and_wait(env, log)


def warm_homes(env, log, origin):
    """The first Home after the launch's page, the pointer brought to the
    house, and then WARM_CLICKS more with the pointer resting there, each
    WARM_PAUSE after the last load report, as a person clicks again: the
    median of those is the warm figure."""
    first = click_house(env, log, origin)
    again = []
    for _ in range(WARM_CLICKS):
        time.sleep(WARM_PAUSE)
        again.append(click_and_wait(env, log))
    return first, statistics.median(again)


def close_window(env, window):
    """Sends WM_DELETE_WINDOW, as a window manager's close box does."""
    if not closewindow.close_window(window, env["DISPLAY"]):
        raise RuntimeError("cannot open the display")


# --- one run of each program ------------------------------------------------

class Run:
    def __init__(self, display, home_url, extra_env=None):
        self.dir = tempfile.mkdtemp(prefix="quorvil-bench-")
        env = dict(os.environ)
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            path = os.path.join(self.dir, key.lower())
            os.makedirs(path, mode=0o700)
            env[key] = path
        env["HOME"] = os.path.join(self.dir, "home")
        os.makedirs(env["HOME"])
        env["DISPLAY"] = display
        env["QT_QPA_PLATFORM"] = "xcb"
        # Set on this build machine, not in a desktop session: with them the
        # browser reads every certificate file of the folder at its first
        # Home (18 ms here against 6 ms from the one bundle).
        for key in ("SSL_CERT_FILE", "SSL_CERT_DIR"):
            env.pop(key, None)
        if os.geteuid() == 0:
            # the engine's sandbox cannot start as root: the rule the browser
            # and the bare view apply themselves, given to Falkon too; flags
            # already in the environment are kept, for trying one in a run
            env["QTWEBENGINE_CHROMIUM_FLAGS"] = (os.environ.get("QTWEBENGINE_CHROMIUM_FLAGS", "")
                                                 + " --no-sandbox").strip()
        os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "quorvil"))
        with open(os.path.join(env["XDG_CONFIG_HOME"], "quorvil", "browser.ini"), "w") as f:
            f.write(f"[General]\nHomePage={home_url}\n")
        env.update(extra_env or {})
        self.env = env

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.dir, ignore_errors=True)


def run_window_only(argv, display, home_url):
    """Start-up and idle memory."""
    with Run(display, home_url) as run:
        prog = Program(argv, run.env)
        try:
            time.sleep(SETTLE)
            memory = memory_of(prog.pid)
            return {"start-up": prog.startup_ms, "idle memory": memory["pss"],
                    "idle private memory": memory["private"]}
        finally:
            prog.stop()


def run_to_page(argv, display, home_url, log, click=None, warm=True, extra_env=None):
    """Launch-to-page (exec to the home page's load report), memory with the
    page shown, whether the first window lasted, and the warm Home clicks
    (in the bare view: clicks on the page, which load it again)."""
    with Run(display, home_url, extra_env) as run:
        n = log.count()
        prog = Program(argv, run.env, click=click)
        try:
            t1 = log.wait_beyond(n, LOAD_TIMEOUT)
            if t1 is None:
                raise RuntimeError(f"{argv[0]}: the home page did not report its load")
            result = {"start-up": prog.startup_ms, "launch-to-page": (t1 - prog.t0) * 1e3}
            if click:
                # from the click at the mapping, when the engine is asked for
                result["page after the window"] = result["launch-to-page"] - prog.startup_ms
            time.sleep(SETTLE)
            memory = memory_of(prog.pid)
            result["memory with the page"] = memory["pss"]
            result["private memory with the page"] = memory["private"]
            result["window kept"] = prog.window_kept()
            if warm:
                result["first warm Home"], result["warm Home"] = warm_homes(run.env, log, prog.origin)
            return result
        finally:
            prog.stop()


def about_path(prog, env, origin):
    """Gear and About five times, Yes at the prompt, the panel's reset, the
    panel and the About window closed, the menu closed: back to the state
    after the first path."""
    about = None
    for i in range(5):
        before = prog.event_count()
        click_at(env, origin, GEAR, pause=0.05)
        time.sleep(0.05)
        click_at(env, origin, INFO, pause=0.05)
        if i == 0:
            about = prog.wait_event("MAP", before)
        elif i < 4:
            time.sleep(0.1)
    prompt = prog.wait_event("MAP", before)
    time.sleep(0.1)
    before = prog.event_count()
    xdotool(env, "key", "Return")
    prog.wait_event("UNMAP", before, window=prompt)
    panel = prog.wait_event("MAP", before)
    time.sleep(0.1)
    click_at(env, window_origin(panel, env), COMMAND7, pause=0.05)
    time.sleep(0.1)
    for window in (panel, about):
        before = prog.event_count()
        close_window(env, window)
        prog.wait_event("UNMAP", before, window=window)
    # the prompt's path leaves the settings menu open; the gear closes it
    click_at(env, origin, GEAR, pause=0.05)
    time.sleep(0.1)


def run_growth(display, home_url, log, marks):
    """Memory and warm Home time as Home is clicked again and again."""
    with Run(display, home_url) as run:
        prog = Program([BROWSER], run.env)
        try:
            origin = prog.origin
            times, readings = [], {}
            click_house(run.env, log, origin)
            xdotool(run.env, "mousemove", str(origin[0] + HOUSE[0]), str(origin[1] + HOUSE[1]))
            for i in range(1, marks[-1] + 1):
                started = time.monotonic()
                times.append(click_and_wait(run.env, log))
                if i in marks:
                    time.sleep(SETTLE)
                    readings[i] = memory_at_mark(prog.pid)
                else:
                    time.sleep(max(0.0, HOME_PACE - (time.monotonic() - started)))
            return {"times": times, "marks": readings}
        finally:
            prog.stop()


def run_links(argv, display, log, site_url, marks, click=None, extra_env=None):
    """Memory as a program follows links through the little site: the
    browser's home page is the site's first page and Home is clicked once at
    the window's map (the bare view gets the page at start), and from there
    the pages follow their links by themselves. At each mark the page waits,
    for SETTLE, while the memory is read."""
    base = log.count()
    log.hold_at([base + n for n in marks], base + marks[-1])
    try:
        with Run(display, site_url, extra_env) as run:
            prog = Program(argv, run.env, click=click)
            try:
                readings = {}
                for n in marks:
                    if log.wait_beyond(base + n - 1, 4 * LOAD_TIMEOUT) is None:
                        raise RuntimeError(f"the browsing run stopped before load {n}")
                    time.sleep(SETTLE)
                    readings[n] = memory_at_mark(prog.pid)
                    log.release(base + n)
                return {"marks": readings, "pages": log.site_loads()}
            finally:
                prog.stop()
    finally:
        log.end_holds()


def run_about(display, home_url, paths):
    """Memory as the About/prompt/panel path is taken again and again, in a
    program whose engine never starts (so that only the path counts)."""
    with Run(display, home_url) as run:
        prog = Program([BROWSER], run.env)
        try:
            about_path(prog, run.env, prog.origin)
            time.sleep(SETTLE)
            before = memory_of(prog.pid)
            for _ in range(paths):
                about_path(prog, run.env, prog.origin)
            time.sleep(SETTLE)
            after = memory_of(prog.pid)
            return {"paths": paths, "before": before, "after": after}
        finally:
            prog.stop()


PAGE_TESTS = ("dashboard", "idle spinner", "heavy table", "video VP9", "video H.264", "scrolling", "wheel",
              "scroll-bar drag", "wheel, busy page", "scroll-bar drag, busy page")


def page_programs(others):
    """The programs of the pages that draw: (name, family, argv of a URL,
    environment, whether Home is clicked at the map)."""
    progs = [("ours", "ours", lambda url: [BROWSER], None, True),
             ("bare view, software", "bare", lambda url: [BARE_WEBVIEW, url], SOFTWARE, False),
             ("bare view, OpenGL", "bare", lambda url: [BARE_WEBVIEW, url], None, False)]
    if "falkon" in others:
        progs.append(("falkon", "falkon",
                      lambda url: ["falkon", "--private-browsing", "--no-remote", "--no-extensions", url],
                      None, False))
    if "surf" in others:
        progs.append(("surf", "surf", lambda url: ["surf", url], None, False))
    return progs


def run_pages(display, others, rounds, pages):
    """Each page in a fresh launch of each program, the programs alternating
    within each round; pages[test][program] gathers the figures of each run."""
    media = pagebench.make_media(MEDIA)
    srv = pagebench.PageServer(MEDIA)
    tests = [t for t in PAGE_TESTS if not t.startswith("video")
             or ("v.webm" if "VP9" in t else "v.mp4") in media]
    try:
        for i in range(rounds):
            print(f"pages that draw: round {i + 1} of {rounds} ...", flush=True)
            for test in tests:
                for name, family, argv, env, click in page_programs(others):
                    url = srv.url(pagebench.PAGE_OF[test])
                    srv.reset()
                    with Run(display, url, env) as run:
                        try:
                            prog = Program(argv(url), run.env, click=HOUSE if click else None)
                        except RuntimeError as e:
                            print(f"  {test}, {name}: {e}", flush=True)
                            continue
                        try:
                            fig = pagebench.measure(test, family, prog, run.env, srv, XFRAMES, process_tree)
                        except (RuntimeError, subprocess.SubprocessError) as e:
                            print(f"  {test}, {name}: {e}", flush=True)
                            continue
                        finally:
                            prog.stop()
                    pages.setdefault(test, {}).setdefault(name, []).append(fig)
    finally:
        srv.close()


# --- set-up ------------------------------------------------------------------

def build():
    jobs = str(len(os.sched_getaffinity(0)) or 2)
    gen = ["-G", "Ninja"] if shutil.which("ninja") else []
    for src, out, extra in ((ROOT, BUILD, ["-DQUORVIL_BUILD_TESTS=OFF"]),
                            (os.path.join(ROOT, "bench"), BASE_BUILD, [])):
        subprocess.run(["cmake", "-S", src, "-B", out, *gen, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", *extra],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", out, "--parallel", jobs], check=True, stdout=subprocess.DEVNULL)


def start_xvfb():
    """An Xvfb on a display it picks itself (-displayfd): lock files that
    killed servers left behind in /tmp cannot make it miss a free one. It
    does not reset when its last client leaves (-noreset), which it would
    do between any two programs of a round. One run here lost its display
    between two programs, with nothing kept to say why: what the server
    says now goes to build-bench/xvfb.log."""
    read_end, write_end = os.pipe()
    os.makedirs(BUILD, exist_ok=True)
    with open(os.path.join(BUILD, "xvfb.log"), "ab") as said:
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=said)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.1)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
            if number.endswith(b"\n"):
                break
        elif proc.poll() is not None:
            break
    os.close(read_end)
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        raise RuntimeError("could not start Xvfb")
    return proc, ":" + number.strip().decode()


def machine():
    def first(path, pattern):
        try:
            with open(path) as f:
                m = re.search(pattern, f.read(), re.M)
                return m.group(1).strip() if m else "?"
        except OSError:
            return "?"
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6webenginecore6"],
                        capture_output=True, text=True).stdout or "?"
    cpus = sorted(os.sched_getaffinity(0))
    model = first("/proc/cpuinfo", r"^model name\s*:(.*)$")
    mem = int(first("/proc/meminfo", r"^MemTotal:\s*(\d+)")) / 1048576
    return {
        "cpus": f'{os.cpu_count()} CPUs, "{model}"',
        "pinned": ",".join(map(str, cpus)),
        "memory": f"{mem:.0f} GiB",
        "system": f"Debian {first('/etc/debian_version', r'(.*)')}, Linux {platform.release()}, "
                  f"Qt WebEngine {qt}",
        "load": "%.1f %.1f %.1f" % os.getloadavg(),
    }


# --- report ------------------------------------------------------------------

def is_memory(figure):
    return "memory" in figure or "PSS" in figure


# the pages' figures that are not milliseconds: (unit, decimals)
UNITS = {"screen fps": (" fps", 1), "page fps": (" fps", 1), "cpu": (" %", 0), "cpu per frame": (" %", 2), "sharpness": ("", 2),
         "blank frames": ("", 2), "dropped frames": ("", 0), "frames played": ("", 0)}


def fmt(figure, value):
    if figure in UNITS:
        unit, places = UNITS[figure]
        return f"{value:.{places}f}{unit}"
    if is_memory(figure):
        return f"{value / 1024:.1f} MiB"
    return f"{value:.0f} ms"


def spread(figure, values):
    """median (min–max)"""
    if not values:
        return "–"
    med = fmt(figure, statistics.median(values))
    if len(values) == 1:
        return med
    return f"{med} ({fmt(figure, min(values))}–{fmt(figure, max(values))})"


def mark_text(m, key):
    """A growth mark's median and, when it has several readings, their spread."""
    lo, hi = m["spread"][key]
    return f"{fmt('memory', m[key])} ({fmt('memory', lo)}–{fmt('memory', hi)})"


def kind_order(kind):
    order = ("browser", "renderer", "gpu-process", "utility", "zygote")
    return (order.index(kind) if kind in order else len(order), kind)


class Table:
    """The rows of the report, the figures that miss their target, and the
    ratios the chart shows."""

    def __init__(self):
        self.rows = ["| figure | ours: median (min–max) | baseline: median (min–max) | ratio | target | met |",
                     "|---|---|---|---|---|---|"]
        self.misses = []
        self.chart = []   # (what, ratio, target or None, peer name or None)

    def verdict(self, label, r, target):
        if target is None:
            return "–", "context"
        if r <= target:
            return f"≤ {target:.2f}", "yes"
        self.misses.append(label)
        return f"≤ {target:.2f}", f"**NO** (by {(r / target - 1) * 100:.1f} %)"

    def ratio_up(self, label, figure, ours, other, target):
        """A figure where more is better: met when ours is at least target
        times the other's."""
        if not ours or not other:
            self.rows.append(f"| {label} | {spread(figure, ours)} | {spread(figure, other)} | – | "
                             f"≥ {target:.2f} | skipped |")
            return
        r = statistics.median(ours) / max(statistics.median(other), 1e-9)
        if r >= target:
            verdict = "yes"
        else:
            self.misses.append(label)
            verdict = f"**NO** (by {(1 - r / target) * 100:.1f} %)"
        self.rows.append(f"| {label} | {spread(figure, ours)} | {spread(figure, other)} | {r:.2f} | "
                         f"≥ {target:.2f} | {verdict} |")

    def ratio(self, label, figure, ours, other, target, chart=None, peer=None):
        if not ours or not other:
            self.rows.append(f"| {label} | {spread(figure, ours)} | {spread(figure, other)} | – | "
                             f"{'≤ %.2f' % target if target else '–'} | skipped |")
            return
        r = statistics.median(ours) / statistics.median(other)
        tgt, verdict = self.verdict(label, r, target)
        self.rows.append(f"| {label} | {spread(figure, ours)} | {spread(figure, other)} | {r:.2f} | {tgt} | "
                         f"{verdict} |")
        if chart:
            self.chart.append((chart, r, target, peer))

    def growth(self, what, marks, target=1.05):
        """Each later mark against the first one, PSS and private dirty
        memory (the median of the mark's readings, their spread in
        brackets), the split between the browser process and its helpers,
        and each kind of process through the marks."""
        first = min(marks)
        m1 = marks[first]
        for n in sorted(marks)[1:]:
            m = marks[n]
            for key, name in (("pss", "PSS"), ("private", "private dirty memory")):
                label = f"{what}: {name} of the tree after {n} (vs after {first})"
                r = m[key] / max(m1[key], 1)
                tgt, verdict = ("–", "context") if target is None else self.verdict(label, r, target)
                self.rows.append(f"| {label} | {mark_text(m, key)} | {mark_text(m1, key)} | {r:.3f} | "
                                 f"{tgt} | {verdict} |")
        m = marks[max(marks)]
        for key, name in (("pss", "PSS"), ("private", "private dirty memory")):
            own, helpers = m["own " + key], m[key] - m["own " + key]
            own1, helpers1 = m1["own " + key], m1[key] - m1["own " + key]
            self.rows.append(f"| … {name}: browser process / engine helpers after {max(marks)} | "
                             f"{fmt('memory', own)} / {fmt('memory', helpers)} | "
                             f"{fmt('memory', own1)} / {fmt('memory', helpers1)} | "
                             f"{own / max(own1, 1):.3f} / {helpers / max(helpers1, 1):.3f} | – | context |")
        through = " → ".join(str(n) for n in sorted(marks))
        for kind in sorted({k for m in marks.values() for k in m["kinds"]}, key=kind_order):
            per = [marks[n]["kinds"].get(kind, {"pss": 0, "private": 0, "count": 0}) for n in sorted(marks)]
            counts = "/".join(f"{k['count']:g}" for k in per)
            values = " → ".join(f"{k['pss'] / 1024:.1f}" for k in per) + " / " + \
                " → ".join(f"{k['private'] / 1024:.1f}" for k in per)
            r = per[-1]["private"] / max(per[0]["private"], 1)
            self.rows.append(f"| … {kind} ({counts} processes): PSS / private dirty MiB after {through} | "
                             f"{values} | – | {r:.3f} | – | context |")

    def text(self):
        return "\n".join(self.rows)


def table(s, growth, links, about, pages=None):
    t = Table()
    o, same, tabs, view = s["ours"], s["same texts"], s["ten tabs"], s["bare view"]
    t.ratio("start-up, exec → main window mapped (vs same texts)", "start-up",
            o["start-up"], same["start-up"], 1.00, chart="start-up")
    t.ratio("start-up (vs Latin-only ten tabs)", "start-up", o["start-up"], tabs["start-up"], None)
    t.ratio("idle PSS, 2 s after mapping (vs same texts)", "idle memory", o["idle memory"],
            same["idle memory"], 1.03, chart="idle PSS")
    t.ratio("idle private dirty memory (vs same texts)", "idle private memory", o["idle private memory"],
            same["idle private memory"], None, chart="idle private")
    t.ratio("idle PSS (vs Latin-only ten tabs)", "idle memory", o["idle memory"], tabs["idle memory"], None)
    t.ratio("launch-to-page, exec → Home at map → onload (vs the bare view in software)", "launch-to-page",
            o["launch-to-page"], view["launch-to-page"], 1.00, chart="launch-to-page")
    t.ratio("launch-to-page less the start-up: ours from its window's mapping, where Home is clicked, to onload "
            "(vs the bare view's exec → onload)", "launch-to-page", o["page after the window"],
            view["launch-to-page"], None)
    for name, target in (("falkon", 0.70), ("surf", None)):
        if name in s:
            t.ratio(f"launch-to-page (vs {name})", "launch-to-page", o["launch-to-page"],
                    s[name]["launch-to-page"], target)
        else:
            t.rows.append(f"| launch-to-page (vs {name}) | – | – | – | "
                          f"{'≤ %.2f' % target if target else '–'} | skipped: {name} not installed |")
    t.ratio("PSS with the page shown, 2 s after onload (vs the bare view in software)", "memory with the page",
            o["memory with the page"], view["memory with the page"], 1.05, chart="PSS with the page")
    t.ratio("private dirty memory with the page (vs the bare view in software)", "private memory with the page",
            o["private memory with the page"], view["private memory with the page"], None,
            chart="private with the page")
    t.ratio(f"warm Home, click → onload, pointer resting on the house, {WARM_PAUSE} s after the last load "
            f"(median of {WARM_CLICKS} a run; vs the bare view's reload on a click)", "warm Home",
            o["warm Home"], view["warm Home"], 1.10, chart="warm Home")
    t.ratio("first warm Home after the launch's page, pointer brought to the house (vs the bare view's)",
            "first warm Home", o["first warm Home"], view["first warm Home"], None, chart="first warm Home")
    kept = sum(o["window kept"])
    ok = kept == len(o["window kept"]) > 0
    if not ok:
        t.misses.append("native window at the first Home (a known limit of Qt 6.4)")
    t.rows.append(f"| the main window's native window at the first Home | kept in {kept} of "
                  f"{len(o['window kept'])} runs | kept in {sum(view['window kept'])} of "
                  f"{len(view['window kept'])} runs | – | kept, no unmap | "
                  f"{'yes' if ok else '**NO** (known limit of Qt 6.4)'} |")
    bare_gl = s["bare view, OpenGL"]
    for figure in ("launch-to-page", "memory with the page", "private memory with the page"):
        t.ratio(f"{figure} (context, vs the bare view through OpenGL, Mesa's llvmpipe)", figure, o[figure],
                bare_gl[figure], None)
    gl = s["ours, OpenGL"]
    for figure, short in (("launch-to-page", "launch-to-page"), ("memory with the page", "PSS with the page"),
                          ("private memory with the page", "private with the page")):
        t.ratio(f"ours drawing through OpenGL, as with a graphics device: {figure} (context, vs bare view)",
                figure, gl[figure], view[figure], None, chart=short, peer="ours, OpenGL")
    t.ratio("ours drawing through OpenGL: warm Home (context, vs the bare view's reload)", "warm Home",
            gl["warm Home"], view["warm Home"], None, chart="warm Home", peer="ours, OpenGL")
    t.rows.append(f"| ours drawing through OpenGL: the native window at the first Home (context) | kept in "
                  f"{sum(gl['window kept'])} of {len(gl['window kept'])} runs | – | – | – | – |")
    for name in ("falkon", "surf"):
        if name not in s:
            continue
        t.ratio(f"{name}: start-up (context, vs same texts)", "start-up", s[name]["start-up"],
                same["start-up"], None, chart="start-up", peer=name)
        t.ratio(f"{name}: launch-to-page (context, vs bare view)", "launch-to-page", s[name]["launch-to-page"],
                view["launch-to-page"], None, chart="launch-to-page", peer=name)
        for figure, short in (("memory with the page", "PSS with the page"),
                              ("private memory with the page", "private with the page")):
            t.ratio(f"{name}: {figure} (context, vs bare view)", figure, s[name][figure], view[figure], None,
                    chart=short, peer=name)
    if links:
        t.growth("browsing, links followed", links["ours"]["marks"], target=None)
        t.growth("bare view in software, the same links (context)", links["bare view"]["marks"], target=None)
        ours_m, bare_m = links["ours"]["marks"], links["bare view"]["marks"]
        first, last = min(ours_m), max(ours_m)
        for key, name in (("pss", "PSS"), ("private", "private dirty memory")):
            g_ours = ours_m[last][key] / max(ours_m[first][key], 1)
            g_bare = bare_m[last][key] / max(bare_m[first][key], 1)
            label = (f"browsing: growth of {name} from load {first} to {last} (vs the bare view's own growth "
                     f"through the same loads)")
            r = g_ours / g_bare
            tgt, verdict = t.verdict(label, r, 1.05)
            t.rows.append(f"| {label} | ×{g_ours:.3f} | ×{g_bare:.3f} | {r:.3f} | {tgt} | {verdict} |")
        last = max(links["ours"]["marks"])
        for key, name in (("pss", "PSS"), ("private", "private dirty memory")):
            t.ratio(f"browsing: {name} after {last} (vs the bare view after {last})", "memory",
                    [links["ours"]["marks"][last][key]], [links["bare view"]["marks"][last][key]], None)
    if growth:
        t.growth("Home clicked again and again", growth["marks"])
        times = growth["times"]
        t.ratio(f"warm Home, last 20 of {len(times)} clicks (vs first 20)", "warm Home", times[-20:],
                times[:20], 1.10)
    if pages:
        page_goals(t, pages)
    if about:
        b, a = about["before"], about["after"]
        for key, name in (("pss", "PSS"), ("private", "private dirty memory")):
            added = a[key] - b[key]
            label = f"About/prompt/panel path {about['paths']} more times: {name} added"
            ok = added < 1024
            if not ok:
                t.misses.append(label)
            t.rows.append(f"| {label} | {added / 1024:+.2f} MiB (to {fmt('memory', a[key])}) | after the first "
                          f"path {fmt('memory', b[key])} | – | < 1 MiB | {'yes' if ok else '**NO**'} |")
    return t


# ours against Falkon on the pages that draw: (test, figure, more is better)
PAGE_GOALS = [("scrolling", "screen fps", True), ("scrolling", "frame gap p95", False),
              ("scrolling", "cpu per frame", False),
              ("wheel", "screen fps", True), ("wheel", "frame gap p95", False), ("wheel", "cpu per frame", False),
              ("scroll-bar drag", "screen fps", True), ("scroll-bar drag", "frame gap p95", False),
              ("scroll-bar drag", "cpu per frame", False),
              ("dashboard", "screen fps", True), ("dashboard", "cpu", False), ("idle spinner", "cpu", False),
              ("heavy table", "first rows on screen", False), ("video VP9", "cpu", False),
              ("video H.264", "cpu", False)]
PAGE_WORDS = {"screen fps": "frames shown a second, counted on the screen",
              "frame gap p95": "95th-percentile gap between frames shown",
              "cpu per frame": "CPU per frame shown (% of one CPU)", "cpu": "CPU of the process tree",
              "first rows on screen": "exec → first rows on the screen",
              "blank frames": "share of frames shown more than a quarter blank",
              "page fps": "frames shown a second with the page in them (at most a quarter blank)",
              "sharpness": "sharpness of the frames shown against the still page"}


def page_goals(t, pages):
    for test, figure, up in PAGE_GOALS:
        runs = pages.get(test, {})
        ours = [f[figure] for f in runs.get("ours", []) if figure in f]
        falkon = [f[figure] for f in runs.get("falkon", []) if figure in f]
        label = f"{test}: {PAGE_WORDS[figure]} (vs falkon)"
        if up:
            t.ratio_up(label, figure, ours, falkon, 1.00)
        else:
            t.ratio(label, figure, ours, falkon, 1.00)


def pages_text(pages):
    """The pages that draw, one row a page and figure, one column a program:
    medians of the runs."""
    if not pages:
        return ""
    names = []
    for runs in pages.values():
        for name in runs:
            if name not in names:
                names.append(name)
    rows = ["| page: figure | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]
    for test in PAGE_TESTS:
        runs = pages.get(test)
        if not runs:
            continue
        figures = []
        for figs in runs.values():
            for f in figs:
                figures += [k for k in f if k not in figures]
        for figure in figures:
            cells = []
            for name in names:
                values = [f[figure] for f in runs.get(name, []) if figure in f]
                cells.append(fmt(figure, statistics.median(values)) if values else "–")
            rows.append(f"| {test}: {PAGE_WORDS.get(figure, figure)} | " + " | ".join(cells) + " |")
    return ("The pages that draw (medians; each page in a fresh launch, the programs alternating, Falkon and "
            f"surf brought to the browser's {pagebench.WINDOW[0]} × {pagebench.WINDOW[1]} window):\n\n"
            + "\n".join(rows))


def page_samples(pages):
    lines = []
    for test, runs in pages.items():
        for name, figs in runs.items():
            for figure in figs[0]:
                lines.append(f"- {test}, {name}, {figure}: "
                             + ", ".join(fmt(figure, f[figure]) for f in figs if figure in f))
    return ("\n" + "\n".join(lines)) if lines else ""


def samples_text(s, growth, links):
    """Every sample, and the memory and times of the growth runs."""
    lines = []
    for name, figs in s.items():
        for figure, values in figs.items():
            if not values:
                continue
            if figure == "window kept":
                text = ", ".join("kept" if v else "replaced" for v in values)
            else:
                text = ", ".join(fmt(figure, v) for v in values)
            lines.append(f"- {name}, {figure}: {text}")
    runs = [("ours, browsing run", (links or {}).get("ours")),
            ("bare view, browsing run", (links or {}).get("bare view")), ("ours, Home growth run", growth)]
    for what, run in runs:
        if run:
            lines.append(f"- {what}, PSS / private dirty memory of the tree: "
                         + ", ".join(f"after {n}: {fmt('memory', m['pss'])} / {fmt('memory', m['private'])}"
                                     for n, m in sorted(run["marks"].items())))
            lines.append(f"- {what}, private dirty memory of each renderer at each reading: "
                         + "; ".join(f"after {n}: " + ", ".join("+".join(f"{v / 1024:.1f}" for v in reading)
                                                                for reading in m["renderers"])
                                     for n, m in sorted(run["marks"].items())) + " MiB")
    if links:
        lines.append("- ours, browsing run, loads reported by each page: "
                     + ", ".join(f"{SITE_PAGES[p][0]} {n}" for p, n in sorted(links["ours"]["pages"].items()))
                     + "; the bare view's: "
                     + ", ".join(f"{SITE_PAGES[p][0]} {n}"
                                 for p, n in sorted(links["bare view"]["pages"].items())))
    if growth:
        t = growth["times"]
        lines.append(f"- ours, warm Home times of the Home growth run, in tens of clicks (median of each ten): "
                     + ", ".join(f"{statistics.median(t[i:i + 10]):.0f}" for i in range(0, len(t), 10))
                     + " ms")
    return "\n".join(lines)


# --- the machine's load while the benchmark runs ------------------------------

def cpu_times():
    """Busy and total jiffies of each CPU, from /proc/stat."""
    times = {}
    with open("/proc/stat") as f:
        for line in f:
            if line.startswith("cpu") and line[3].isdigit():
                fields = line.split()
                values = [int(v) for v in fields[1:9]]
                idle = values[3] + values[4]
                times[int(fields[0][3:])] = (sum(values) - idle, sum(values))
    return times


class LoadWatch:
    """Reads the 1-minute load average every LOAD_SAMPLE seconds and the
    CPUs' busy time over the whole run, inside and outside the pinned set."""

    def __init__(self):
        self.samples = [os.getloadavg()[0]]
        self.start = cpu_times()
        self.pinned = set(os.sched_getaffinity(0))
        self.stop_event = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stop_event.wait(LOAD_SAMPLE):
            self.samples.append(os.getloadavg()[0])

    def finish(self):
        self.stop_event.set()
        self.thread.join()
        self.samples.append(os.getloadavg()[0])
        end = cpu_times()

        def busy(cpus):
            b = sum(end[c][0] - self.start[c][0] for c in cpus)
            total = sum(end[c][1] - self.start[c][1] for c in cpus)
            return 100.0 * b / max(total, 1)
        others = [c for c in end if c not in self.pinned]
        self.others_busy = busy(others) if others else None
        self.pinned_busy = busy([c for c in end if c in self.pinned])
        self.other_count = len(others)

    def summary(self):
        text = (f"1-minute load average {statistics.median(self.samples):.1f} (median of {len(self.samples)} "
                f"readings {LOAD_SAMPLE:.0f} s apart; {min(self.samples):.1f}–{max(self.samples):.1f})")
        if self.others_busy is not None:
            text += (f"; the {self.other_count} CPUs outside the pinned set {self.others_busy:.0f} % busy, "
                     f"the pinned ones {self.pinned_busy:.0f} %")
        return text

    def short(self):
        text = f"load {statistics.median(self.samples):.1f}"
        if self.others_busy is not None:
            text += f", other CPUs {self.others_busy:.0f} % busy"
        return text


# --- charts ---------------------------------------------------------------------

def write_charts(t, growth, links, load, started, out_dir, pages=None):
    """The ratios against their targets and the peers', and memory through
    the growth runs, as SVG (matplotlib); the paths written."""
    import matplotlib
    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "quorvil-bench"   # the same run draws the same file
    matplotlib.rcParams["svg.fonttype"] = "none"
    import matplotlib.pyplot as plt

    when = f"{started:%Y-%m-%d %H:%M} UTC, {load.short()}"
    written = []

    def finish(fig, ax, name, legend_at):
        """The legend below the plot, clear of the data, and the file written."""
        ax.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, legend_at), ncol=3, frameon=False)
        fig.tight_layout()
        path = os.path.join(out_dir, name)
        fig.savefig(path, metadata={"Date": None}, bbox_inches="tight")
        plt.close(fig)
        written.append(path)

    ours = [(what, r, target) for what, r, target, peer in t.chart if peer is None]
    fig, ax = plt.subplots(figsize=(8, 0.45 * len(ours) + 1.6))
    ys = list(range(len(ours)))[::-1]
    row = {what: y for y, (what, _, _) in zip(ys, ours)}
    # the peers' start-up is several times ours: they are drawn at the edge
    # with their figure, so that ours stay readable
    edge = min(2.5, max([r for _, r, _ in ours] + [1.2]) + 0.4)
    for y, (what, r, target) in zip(ys, ours):
        colour = "#8aa8c8" if target is None else "#4c9a2a" if r <= target else "#c0392b"
        ax.barh(y, min(r, edge), color=colour, height=0.5)
        ax.text(0.02, y, f"{r:.2f}", va="center", fontsize=8, color="white", fontweight="bold")
        if target is not None:
            ax.plot([target, target], [y - 0.38, y + 0.38], color="black", linewidth=2)
    markers = {"falkon": ("D", "#7d3c98", 0.3), "surf": ("o", "#d68910", -0.3),
               "ours, OpenGL": ("s", "#1b4f72", 0.0)}
    for name, (marker, colour, dy) in markers.items():
        pts = [(r, row[what] + dy) for what, r, _, peer in t.chart if peer == name and what in row]
        if not pts:
            continue
        ax.scatter([min(r, edge) for r, _ in pts], [y for _, y in pts], marker=marker, color=colour,
                   zorder=3, s=22, label=f"{name} (vs the same baseline)")
        for r, y in pts:
            if r > edge:
                ax.text(edge - 0.03, y, f"{name} {r:.1f} →", va="center", ha="right", fontsize=7,
                        color=colour)
    ax.set_xlim(0, edge)
    ax.plot([], [], color="black", linewidth=2, label="target (ours ≤)")
    ax.axvline(1.0, color="grey", linewidth=0.6, linestyle=":")
    ax.set_yticks(ys)
    ax.set_yticklabels([what for what, _, _ in ours], fontsize=9)
    ax.set_xlabel("ratio to the baseline program (median of the runs; lower is better)")
    ax.set_title(f"Ratios to the baselines: green within target, red over, blue context\n{when}", fontsize=9)
    finish(fig, ax, "benchmarks-ratios.svg", -0.14)

    runs = [(what, run) for what, run in (("ours, links followed", (links or {}).get("ours")),
                                          ("bare view, the same links", (links or {}).get("bare view")),
                                          ("ours, Home clicked", growth)) if run]
    if runs:
        fig, ax = plt.subplots(figsize=(8, 4))
        styles = {"pss": "-", "private": "--"}
        colours = ["#2e86c1", "#7f8c8d", "#ca6f1e"]
        for (what, run), colour in zip(runs, colours):
            marks = sorted(run["marks"])
            for key, name in (("pss", "PSS"), ("private", "private dirty")):
                values = [run["marks"][n][key] / 1024 for n in marks]
                ax.plot(marks, values, styles[key], marker="o", color=colour, label=f"{what}: {name}")
                ax.annotate(f"{values[-1]:.0f}", (marks[-1], values[-1]), textcoords="offset points",
                            xytext=(4, 0), fontsize=8, va="center")
        ax.set_xticks(sorted({n for _, run in runs for n in run["marks"]}))
        ax.set_xlabel("pages loaded")
        ax.set_ylabel("MiB, the browser and its engine helpers")
        ax.set_ylim(bottom=0)
        ax.set_title(f"Memory through the growth runs (target: the last reading within 5 % of the first)\n{when}",
                     fontsize=9)
        finish(fig, ax, "benchmarks-memory.svg", -0.16)

    tests = [test for test in ("scrolling", "wheel", "scroll-bar drag", "wheel, busy page", "dashboard")
             if test in (pages or {})]
    if tests:
        names = []
        for test in tests:
            names += [n for n in pages[test] if n not in names]
        fig, axes = plt.subplots(1, 2, figsize=(10, 0.5 * len(tests) * len(names) / 2 + 2.2), sharey=True)
        colours = {"ours": "#2e86c1", "bare view, software": "#7f8c8d", "bare view, OpenGL": "#b3b6b7",
                   "falkon": "#7d3c98", "surf": "#d68910"}
        height = 0.8 / len(names)
        for ax, figure, label in ((axes[0], "screen fps", "frames shown a second, counted on the screen"),
                                  (axes[1], "cpu per frame", "CPU per frame shown, % of one CPU")):
            for j, name in enumerate(names):
                ys, values = [], []
                for i, test in enumerate(tests):
                    runs = [f[figure] for f in pages[test].get(name, []) if figure in f
                            and f[figure] != float("inf")]
                    if runs:
                        ys.append(len(tests) - 1 - i + 0.4 - (j + 0.5) * height)
                        values.append(statistics.median(runs))
                ax.barh(ys, values, height=height * 0.9, color=colours.get(name, "#555555"), label=name)
            ax.set_xlabel(label, fontsize=9)
        axes[0].set_yticks(range(len(tests)))
        axes[0].set_yticklabels(tests[::-1], fontsize=9)
        axes[0].set_title(f"The pages that draw (medians)\n{when}", fontsize=9, loc="left")
        axes[0].legend(fontsize=8, loc="upper center", bbox_to_anchor=(1.1, -0.25), ncol=5, frameon=False)
        fig.tight_layout()
        path = os.path.join(out_dir, "benchmarks-pages.svg")
        fig.savefig(path, metadata={"Date": None}, bbox_inches="tight")
        plt.close(fig)
        written.append(path)
    return written


def write_doc(text):
    with open(DOC) as f:
        doc = f.read()
    begin, end = "<!-- bench:begin -->", "<!-- bench:end -->"
    if begin in doc and end in doc:
        doc = doc[:doc.index(begin) + len(begin)] + "\n" + text + "\n" + doc[doc.index(end):]
    else:
        doc += f"\n{begin}\n{text}\n{end}\n"
    with open(DOC, "w") as f:
        f.write(doc)


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True).stdout.strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true",
                    help="one round, no warm-up round, short growth runs; docs untouched")
    ap.add_argument("--runs", type=int, default=9, help="rounds (default 9; 0: the growth runs only)")
    ap.add_argument("--no-build", action="store_true", help="use what build-bench holds")
    ap.add_argument("--build-only", action="store_true", help="build build-bench and stop")
    ap.add_argument("--no-growth", action="store_true", help="leave out the growth runs")
    ap.add_argument("--page-rounds", type=int, default=3,
                    help="rounds of the pages that draw (default 3; 0 leaves them out)")
    ap.add_argument("--no-doc", action="store_true", help="do not write docs/benchmarks.md and its charts")
    ap.add_argument("--browser", help="measure this browser program instead of build-bench's "
                    "(for trying a change in another tree)")
    args = ap.parse_args()
    global BROWSER
    if args.browser:
        BROWSER = os.path.abspath(args.browser)
    runs = 1 if args.quick else max(args.runs, 0)

    if not args.no_build:
        print("building into build-bench ...", flush=True)
        build()
        if args.build_only:
            return 0

    # A program written in the last minutes still has its pages waiting to
    # be written back, and smaps counts those as its private dirty memory.
    os.sync()
    host = machine()
    load = LoadWatch()
    started = datetime.datetime.now(datetime.timezone.utc)
    log = LoadLog()
    server = start_server(log)
    port = server.server_address[1]
    home_url = f"http://127.0.0.1:{port}/home.html"
    site_url = f"http://127.0.0.1:{port}/site/1.html"
    xvfb, display = start_xvfb()

    others = {"falkon": ["falkon", "--private-browsing", "--no-remote", "--no-extensions", home_url],
              "surf": ["surf", home_url]}
    others = {name: argv for name, argv in others.items() if shutil.which(argv[0])}
    figures = ("start-up", "idle memory", "idle private memory", "launch-to-page", "page after the window",
               "memory with the page",
               "private memory with the page", "first warm Home", "warm Home", "window kept")
    s = {name: {f: [] for f in figures}
         for name in ("ours", "ours, OpenGL", "same texts", "ten tabs", "bare view", "bare view, OpenGL",
                      *others)}

    def record(name, result):
        for f, v in result.items():
            s[name][f].append(v)

    def one_round(keep):
        # alternate: each program once per round, the browser's two runs apart
        results = [
            ("ours", run_window_only([BROWSER], display, home_url)),
            ("same texts", run_window_only([SAME_TEXTS], display, home_url)),
            ("bare view", run_to_page([BARE_WEBVIEW, home_url], display, home_url, log,
                                      extra_env=SOFTWARE)),
            ("ours", run_to_page([BROWSER], display, home_url, log, click=HOUSE)),
            ("bare view, OpenGL", run_to_page([BARE_WEBVIEW, home_url], display, home_url, log)),
            ("ours, OpenGL", run_to_page([BROWSER], display, home_url, log, click=HOUSE,
                                         extra_env=OPENGL)),
            ("ten tabs", run_window_only([BARE_TABS], display, home_url)),
        ]
        for name, argv in others.items():
            results.append((name, run_to_page(argv, display, home_url, log, warm=False)))
        if keep:
            for name, result in results:
                if name.startswith("ours") and "launch-to-page" in result:
                    result.pop("start-up")  # start-up comes from the idle run
                record(name, result)

    growth = links = about = None
    pages = {}
    page_rounds = 1 if args.quick else max(args.page_rounds, 0)
    try:
        if not args.quick and runs:
            print("warm-up round (not counted) ...", flush=True)
            one_round(False)
        for i in range(runs):
            print(f"round {i + 1} of {runs} ...", flush=True)
            one_round(True)
        if not args.no_growth:
            marks, paths = ((20, 40, 60), 5) if args.quick else ((100, 300, 600), 50)
            print(f"browsing run: {marks[-1]} pages by their links ...", flush=True)
            links = {"ours": run_links([BROWSER], display, log, site_url, marks, click=HOUSE)}
            print("the bare view through the same links ...", flush=True)
            links["bare view"] = run_links([BARE_WEBVIEW, site_url], display, log, site_url, marks,
                                           extra_env=SOFTWARE)
            print(f"Home growth run: {marks[-1]} Home clicks ...", flush=True)
            growth = run_growth(display, home_url, log, marks)
            print(f"the About/prompt/panel path {paths + 1} times ...", flush=True)
            about = run_about(display, home_url, paths)
        if page_rounds:
            run_pages(display, others, page_rounds, pages)
    finally:
        xvfb.terminate()
        xvfb.wait()
        server.shutdown()
        load.finish()

    t = table(s, growth, links, about, pages)
    finished = datetime.datetime.now(datetime.timezone.utc)
    host["load after"] = "%.1f %.1f %.1f" % os.getloadavg()
    dirty = " (with local changes)" if git("status", "--porcelain", "--untracked-files=no") else ""
    header = (f"Run of {started:%Y-%m-%d %H:%M}–{finished:%H:%M} UTC, {runs} round(s) after a warm-up "
              f"round, programs alternating within each round, then {page_rounds} round(s) of the pages that "
              f"draw{'' if growth else ', no growth runs'}; commit {git('rev-parse', '--short', 'HEAD')}"
              f"{dirty}.\n\n"
              f"Machine: {host['cpus']}, {host['memory']}; {host['system']}; the benchmark and every "
              f"program it starts pinned to CPUs {host['pinned']}.\n\n"
              f"Load during the run: {load.summary()}; load average {host['load']} at the start and "
              f"{host['load after']} at the end.")
    charts = ("![Ratios to the baselines against their targets, with Falkon and surf](benchmarks-ratios.svg)\n\n"
              "![Memory through the growth runs](benchmarks-memory.svg)\n\n"
              "![The pages that draw: frames shown and CPU per frame](benchmarks-pages.svg)")
    out = (f"{header}\n\n{t.text()}\n\n{charts}\n\n{pages_text(pages)}\n\n"
           f"Samples, in the order taken:\n\n{samples_text(s, growth, links)}{page_samples(pages)}")
    print()
    print(out)
    print()
    print("MISSES TARGET: " + "; ".join(t.misses) if t.misses else "All targets met.")
    to_doc = not args.quick and not args.no_doc
    try:
        for path in write_charts(t, growth, links, load, started, os.path.dirname(DOC) if to_doc else BUILD,
                                 pages):
            print(f"chart written: {os.path.relpath(path, ROOT)}")
    except ImportError:
        print("note: python3-matplotlib is not installed; no charts drawn")
    if to_doc:
        write_doc(out)
        print(f"table written into {os.path.relpath(DOC, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
