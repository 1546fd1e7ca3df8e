#!/usr/bin/env python3
"""Start-up, memory and launch-to-page of the browser, side by side with bare
Qt programs that do the same work, under Xvfb.

Usage: bench/bench.py [--quick] [--runs N] [--no-build] [--browser PATH]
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
BUILD = os.path.join(ROOT, "build-bench")
BASE_BUILD = os.path.join(BUILD, "baselines")
BROWSER = os.path.join(BUILD, "src", "quorvil")
SAME_TEXTS = os.path.join(BASE_BUILD, "same_texts")
BARE_TABS = os.path.join(BASE_BUILD, "bare_tabs")
BARE_WEBVIEW = os.path.join(BASE_BUILD, "bare_webview")
XMAPWAIT = os.path.join(BASE_BUILD, "xmapwait")
DOC = os.path.join(ROOT, "docs", "benchmarks.md")

SCREEN = "1920x1080x24"
SETTLE = 2.0          # seconds between "visible"/"loaded" and a memory reading
LOAD_TIMEOUT = 60.0
HOUSE = (23, 23)      # centre of the house, client pixels (8..38, 8..38)
GEAR = (943, 23)      # centre of the gear that opens the settings menu
INFO = (879, 119)     # centre of the menu's About entry
COMMAND7 = (184, 68)  # centre of the panel's "状态栏数值归零"
HOME_PACE = 0.25      # seconds from one Home click to the next in the growth run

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


# --- the local HTTP server the home page reports its load to -----------------

class LoadLog:
    def __init__(self):
        self.cond = threading.Condition()
        self.times = []

    def add(self, t):
        with self.cond:
            self.times.append(t)
            self.cond.notify_all()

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
            if self.path.startswith("/loaded"):
                log.add(time.monotonic())
                body, ctype = b"ok", "text/plain"
            elif self.path.startswith("/home.html"):
                body, ctype = HOME_HTML, "text/html; charset=utf-8"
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


def process_tree(pid):
    kids = children_map()
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(kids.get(p, []))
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


def pss_of(pid):
    return rollup_of(pid)


def dirty_kib(pid):
    """Private_Dirty of pid and its descendants: the memory written by the
    programs themselves, which, unlike PSS, does not move when other
    processes on the machine map or unmap the same libraries."""
    return sum(rollup_of(p, "Private_Dirty:") for p in process_tree(pid))


def pss_kib(pid):
    """PSS of pid and all its descendants, from /proc/PID/smaps_rollup."""
    return sum(pss_of(p) for p in process_tree(pid))


def pss_split(pid):
    """PSS of the program itself and of its descendants (the engine's helpers)."""
    own = pss_of(pid)
    return own, sum(pss_of(p) for p in process_tree(pid)) - own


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
        self.helper = subprocess.Popen([XMAPWAIT, *pre, *argv], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL)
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
            self.helper.wait()
            raise RuntimeError(f"{argv[0]} showed no window")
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


def click_house(env, log, origin, pause=0.1):
    """Milliseconds from the click on the house to the page's load report."""
    # By screen position, which lasts even when the toolkit replaces the
    # native window. No --sync: it waits for a motion that never comes when
    # the pointer is already there.
    xdotool(env, "mousemove", str(origin[0] + HOUSE[0]), str(origin[1] + HOUSE[1]))
    time.sleep(pause)
    n = log.count()
    t0 = time.monotonic()
    xdotool(env, "click", "1")
    t1 = log.wait_beyond(n, LOAD_TIMEOUT)
    if t1 is None:
        raise RuntimeError("the home page did not report its load")
    return (t1 - t0) * 1e3


def close_window(env, window):
    """Sends WM_DELETE_WINDOW, as a window manager's close box does."""
    if not closewindow.close_window(window, env["DISPLAY"]):
        raise RuntimeError("cannot open the display")


# --- one run of each program ------------------------------------------------

class Run:
    def __init__(self, display, home_url):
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
        if os.geteuid() == 0:
            # the engine's sandbox cannot start as root: the rule the browser
            # and the bare view apply themselves, given to Falkon too
            env["QTWEBENGINE_CHROMIUM_FLAGS"] = "--no-sandbox"
        os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "quorvil"))
        with open(os.path.join(env["XDG_CONFIG_HOME"], "quorvil", "browser.ini"), "w") as f:
            f.write(f"[General]\nHomePage={home_url}\n")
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
            return {"start-up": prog.startup_ms, "idle memory": pss_kib(prog.pid)}
        finally:
            prog.stop()


def run_to_page(argv, display, home_url, log, click=None, warm=True):
    """Launch-to-page (exec to the home page's load report), memory with the
    page shown, whether the first window lasted, and a warm reload."""
    with Run(display, home_url) as run:
        n = log.count()
        prog = Program(argv, run.env, click=click)
        try:
            t1 = log.wait_beyond(n, LOAD_TIMEOUT)
            if t1 is None:
                raise RuntimeError(f"{argv[0]}: the home page did not report its load")
            result = {"start-up": prog.startup_ms, "launch-to-page": (t1 - prog.t0) * 1e3}
            time.sleep(SETTLE)
            result["memory with the page"] = pss_kib(prog.pid)
            result["window kept"] = prog.window_kept()
            if warm:
                result["warm Home"] = click_house(run.env, log, prog.origin)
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


def run_growth(display, home_url, log, first, last):
    """Memory and warm Home time as Home is clicked again and again."""
    with Run(display, home_url) as run:
        prog = Program([BROWSER], run.env)
        try:
            origin = prog.origin
            times, marks = [], {}
            click_house(run.env, log, origin)
            xdotool(run.env, "mousemove", str(origin[0] + HOUSE[0]), str(origin[1] + HOUSE[1]))
            for i in range(1, last + 1):
                started = time.monotonic()
                n = log.count()
                xdotool(run.env, "click", "1")
                t1 = log.wait_beyond(n, LOAD_TIMEOUT)
                if t1 is None:
                    raise RuntimeError(f"Home click {i}: no load report")
                times.append((t1 - started) * 1e3)
                if i in (first, last):
                    time.sleep(SETTLE)
                    marks[i] = (*pss_split(prog.pid), dirty_kib(prog.pid))
                else:
                    time.sleep(max(0.0, HOME_PACE - (time.monotonic() - started)))
            return {"times": times, "marks": marks, "first": first, "last": last}
        finally:
            prog.stop()


def run_about(display, home_url, paths):
    """Memory as the About/prompt/panel path is taken again and again, in a
    program whose engine never starts (so that only the path counts)."""
    with Run(display, home_url) as run:
        prog = Program([BROWSER], run.env)
        try:
            about_path(prog, run.env, prog.origin)
            time.sleep(SETTLE)
            before = (pss_kib(prog.pid), dirty_kib(prog.pid))
            for _ in range(paths):
                about_path(prog, run.env, prog.origin)
            time.sleep(SETTLE)
            after = (pss_kib(prog.pid), dirty_kib(prog.pid))
            return {"paths": paths, "before": before, "after": after}
        finally:
            prog.stop()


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
    for n in range(90, 200):
        if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return proc, f":{n}"
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
        proc.wait()
    raise RuntimeError("could not start Xvfb")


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


def fmt(figure, value):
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


def ratio_row(label, figure, ours, other, target, rows, misses):
    if not ours or not other:
        rows.append(f"| {label} | {spread(figure, ours)} | {spread(figure, other)} | – | "
                    f"{'≤ %.2f' % target if target else '–'} | skipped |")
        return
    r = statistics.median(ours) / statistics.median(other)
    if target is None:
        verdict, tgt = "context", "–"
    else:
        ok = r <= target
        verdict = "yes" if ok else f"**NO** (by {(r / target - 1) * 100:.1f} %)"
        tgt = f"≤ {target:.2f}"
        if not ok:
            misses.append(label)
    rows.append(f"| {label} | {spread(figure, ours)} | {spread(figure, other)} | {r:.2f} | {tgt} | {verdict} |")


def table(s, growth, about):
    rows = ["| figure | ours: median (min–max) | baseline: median (min–max) | ratio | target | met |",
            "|---|---|---|---|---|---|"]
    misses = []
    o, same, tabs, view = s["ours"], s["same texts"], s["ten tabs"], s["bare view"]
    ratio_row("start-up, exec → main window mapped (vs same texts)", "start-up",
              o["start-up"], same["start-up"], 1.00, rows, misses)
    ratio_row("start-up (vs Latin-only ten tabs)", "start-up", o["start-up"], tabs["start-up"], None,
              rows, misses)
    ratio_row("idle PSS, 2 s after mapping (vs same texts)", "idle memory", o["idle memory"],
              same["idle memory"], 1.03, rows, misses)
    ratio_row("idle PSS (vs Latin-only ten tabs)", "idle memory", o["idle memory"], tabs["idle memory"],
              None, rows, misses)
    ratio_row("launch-to-page, exec → Home at map → onload (vs bare view)", "launch-to-page",
              o["launch-to-page"], view["launch-to-page"], 1.00, rows, misses)
    for name, target in (("falkon", 0.70), ("surf", None)):
        if name in s:
            ratio_row(f"launch-to-page (vs {name})", "launch-to-page", o["launch-to-page"],
                      s[name]["launch-to-page"], target, rows, misses)
        else:
            rows.append(f"| launch-to-page (vs {name}) | – | – | – | "
                        f"{'≤ %.2f' % target if target else '–'} | skipped: {name} not installed |")
    ratio_row("PSS with the page shown, 2 s after onload (vs bare view)", "memory with the page",
              o["memory with the page"], view["memory with the page"], 1.05, rows, misses)
    ratio_row("warm Home, click → onload (vs bare view's reload)", "warm Home", o["warm Home"],
              view["warm Home"], None, rows, misses)
    kept = sum(o["window kept"])
    ok = kept == len(o["window kept"]) > 0
    if not ok:
        misses.append("native window at the first Home")
    rows.append(f"| the main window's native window at the first Home | kept in {kept} of "
                f"{len(o['window kept'])} runs | kept in {sum(view['window kept'])} of "
                f"{len(view['window kept'])} runs | – | kept, no unmap | {'yes' if ok else '**NO**'} |")
    for name in ("falkon", "surf"):
        if name in s:
            for figure in ("start-up", "memory with the page"):
                base = same if figure == "start-up" else view
                ratio_row(f"{name}: {figure} (context, vs {'same texts' if base is same else 'bare view'})",
                          figure, s[name][figure], base[figure], None, rows, misses)
    if growth:
        first, last = growth["first"], growth["last"]
        m1, m2 = growth["marks"][first], growth["marks"][last]
        a, b = m1[0] + m1[1], m2[0] + m2[1]
        r = b / a
        ok = r <= 1.05
        if not ok:
            misses.append(f"PSS after {last} Home clicks")
        rows.append(f"| PSS after {last} Home clicks (vs after {first}) | {fmt('memory', b)} | "
                    f"{fmt('memory', a)} | {r:.3f} | ≤ 1.05 | "
                    f"{'yes' if ok else '**NO** (by %.1f %%)' % ((r / 1.05 - 1) * 100)} |")
        for label, idx in (("PSS of the browser process", 0), ("PSS of the engine helpers", 1)):
            rows.append(f"| … {label} | {fmt('memory', m2[idx])} | {fmt('memory', m1[idx])} | "
                        f"{m2[idx] / max(m1[idx], 1):.3f} | – | context |")
        r = m2[2] / max(m1[2], 1)
        ok = r <= 1.05
        if not ok:
            misses.append(f"private dirty memory after {last} Home clicks")
        rows.append(f"| private dirty memory of the tree after {last} Home clicks (vs after {first}) | "
                    f"{fmt('memory', m2[2])} | {fmt('memory', m1[2])} | {r:.3f} | ≤ 1.05 | "
                    f"{'yes' if ok else '**NO** (by %.1f %%)' % ((r / 1.05 - 1) * 100)} |")
        t = growth["times"]
        ratio_row(f"warm Home, last 20 of {last} clicks (vs first 20)", "warm Home", t[-20:], t[:20], 1.10,
                  rows, misses)
    if about:
        (p1, d1), (p2, d2) = about["before"], about["after"]
        ok = p2 - p1 < 1024
        if not ok:
            misses.append(f"About/prompt/panel path {about['paths']} times")
        rows.append(f"| About/prompt/panel path {about['paths']} more times: PSS added | {(p2 - p1) / 1024:+.2f} MiB "
                    f"(to {fmt('memory', p2)}) | after the first path {fmt('memory', p1)} | – | < 1 MiB | "
                    f"{'yes' if ok else '**NO**'} |")
        ok = d2 - d1 < 1024
        if not ok:
            misses.append(f"private dirty memory, About/prompt/panel path {about['paths']} times")
        rows.append(f"| … private dirty memory added | {(d2 - d1) / 1024:+.2f} MiB (to {fmt('memory', d2)}) | "
                    f"after the first path {fmt('memory', d1)} | – | < 1 MiB | {'yes' if ok else '**NO**'} |")
    return "\n".join(rows), misses


def samples_text(s, growth):
    """Every sample, and the warm Home times of the growth run."""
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
    if growth:
        t = growth["times"]
        lines.append(f"- ours, warm Home times of the growth run, in tens of clicks (median of each ten): "
                     + ", ".join(f"{statistics.median(t[i:i + 10]):.0f}" for i in range(0, len(t), 10))
                     + " ms")
    return "\n".join(lines)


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


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true",
                    help="one round, no warm-up round, a short growth run; docs untouched")
    ap.add_argument("--runs", type=int, default=9, help="rounds (default 9; 0: the growth run only)")
    ap.add_argument("--no-build", action="store_true", help="use what build-bench holds")
    ap.add_argument("--build-only", action="store_true", help="build build-bench and stop")
    ap.add_argument("--no-growth", action="store_true", help="leave out the growth run")
    ap.add_argument("--no-doc", action="store_true", help="do not write docs/benchmarks.md")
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

    host = machine()
    started = datetime.datetime.now(datetime.timezone.utc)
    log = LoadLog()
    server = start_server(log)
    home_url = f"http://127.0.0.1:{server.server_address[1]}/home.html"
    xvfb, display = start_xvfb()

    others = {"falkon": ["falkon", "--private-browsing", "--no-remote", "--no-extensions", home_url],
              "surf": ["surf", home_url]}
    others = {name: argv for name, argv in others.items() if shutil.which(argv[0])}
    figures = ("start-up", "idle memory", "launch-to-page", "memory with the page", "warm Home",
               "window kept")
    s = {name: {f: [] for f in figures}
         for name in ("ours", "same texts", "ten tabs", "bare view", *others)}

    def record(name, result):
        for f, v in result.items():
            s[name][f].append(v)

    def one_round(keep):
        # alternate: each program once per round, the browser's two runs apart
        results = [
            ("ours", run_window_only([BROWSER], display, home_url)),
            ("same texts", run_window_only([SAME_TEXTS], display, home_url)),
            ("bare view", run_to_page([BARE_WEBVIEW, home_url], display, home_url, log)),
            ("ours", run_to_page([BROWSER], display, home_url, log, click=HOUSE)),
            ("ten tabs", run_window_only([BARE_TABS], display, home_url)),
        ]
        for name, argv in others.items():
            results.append((name, run_to_page(argv, display, home_url, log, warm=False)))
        if keep:
            for name, result in results:
                if name == "ours" and "launch-to-page" in result:
                    result.pop("start-up")  # start-up comes from the idle run
                record(name, result)

    growth = about = None
    try:
        if not args.quick and runs:
            print("warm-up round (not counted) ...", flush=True)
            one_round(False)
        for i in range(runs):
            print(f"round {i + 1} of {runs} ...", flush=True)
            one_round(True)
        if not args.no_growth:
            first, last, paths = (20, 60, 5) if args.quick else (100, 600, 50)
            print(f"growth run: {last} Home clicks ...", flush=True)
            growth = run_growth(display, home_url, log, first, last)
            print(f"the About/prompt/panel path {paths + 1} times ...", flush=True)
            about = run_about(display, home_url, paths)
    finally:
        xvfb.terminate()
        xvfb.wait()
        server.shutdown()

    text, misses = table(s, growth, about)
    finished = datetime.datetime.now(datetime.timezone.utc)
    host["load after"] = "%.1f %.1f %.1f" % os.getloadavg()
    header = (f"Run of {started:%Y-%m-%d %H:%M}–{finished:%H:%M} UTC, {runs} round(s) after a warm-up "
              f"round, programs alternating within each round; commit "
              f"{subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short', 'HEAD'], capture_output=True, text=True).stdout.strip()}"
              f"{' (with local changes)' if subprocess.run(['git', '-C', ROOT, 'status', '--porcelain', '--untracked-files=no'], capture_output=True, text=True).stdout.strip() else ''}.\n\n"
              f"Machine: {host['cpus']}, {host['memory']}; {host['system']}; the benchmark and every "
              f"program it starts pinned to CPUs {host['pinned']}; load average {host['load']} at the "
              f"start and {host['load after']} at the end.")
    out = f"{header}\n\n{text}\n\nSamples, in the order taken:\n\n{samples_text(s, growth)}"
    print()
    print(out)
    print()
    print("MISSES TARGET: " + "; ".join(misses) if misses else "All targets met.")
    if not args.quick and not args.no_doc:
        write_doc(out)
        print(f"table written into {os.path.relpath(DOC, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
