#!/usr/bin/env python3
"""Start-up, memory and Home latency of the browser, side by side with a bare
Qt QTabWidget program and a bare QWebEngineView program, under Xvfb.

Usage: bench/bench.py [--quick] [--runs N] [--no-build]
Run through bench/run.sh, which installs what it needs first.
"""

import argparse
import http.server
import os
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
BUILD = os.path.join(ROOT, "build-bench")
BASE_BUILD = os.path.join(BUILD, "baselines")
BROWSER = os.path.join(BUILD, "src", "quorvil")
BARE_TABS = os.path.join(BASE_BUILD, "bare_tabs")
BARE_WEBVIEW = os.path.join(BASE_BUILD, "bare_webview")
XMAPWAIT = os.path.join(BASE_BUILD, "xmapwait")

SCREEN = "1920x1080x24"
SETTLE = 2.0          # seconds between "visible"/"loaded" and a memory reading
LOAD_TIMEOUT = 60.0
HOUSE = (23, 23)      # centre of the house, client pixels (8..38, 8..38)

BUDGETS = {
    "start-up": 1.2,
    "idle memory": 1.3,
    "cold Home": 1.15,
    "warm Home": 1.15,
    "memory with one page": 1.1,
}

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


def pss_kib(pid):
    """PSS of pid and all its descendants, from /proc/PID/smaps_rollup."""
    total = 0
    for p in process_tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass
    return total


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
    """One run of a program under xmapwait, in its own session."""

    def __init__(self, argv, env):
        self.helper = subprocess.Popen([XMAPWAIT] + argv, env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL)
        ready, _, _ = select.select([self.helper.stdout], [], [], 60)
        line = self.helper.stdout.readline().decode().split() if ready else []
        if len(line) != 3:
            self.helper.kill()
            self.helper.wait()
            raise RuntimeError(f"{argv[0]} showed no window")
        self.pid, self.window, self.startup_ms = int(line[0]), line[1], float(line[2])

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


def window_origin(prog, env):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", prog.window], env=env,
                         check=True, capture_output=True, text=True).stdout
    geo = dict(line.split("=", 1) for line in out.split())
    return int(geo["X"]), int(geo["Y"])


def click_house(prog, env, log, origin):
    """Milliseconds from the click on the house to the page's load report."""
    # By screen position: the toolkit may replace the native window once the
    # engine's view is in it, so the id taken at start-up does not last.
    # no --sync: it waits for a motion that never comes when the pointer is
    # already there, as it is for the second click
    xdotool(env, "mousemove", str(origin[0] + HOUSE[0]), str(origin[1] + HOUSE[1]))
    time.sleep(0.1)
    n = log.count()
    t0 = time.monotonic()
    xdotool(env, "click", "1")
    t1 = log.wait_beyond(n, LOAD_TIMEOUT)
    if t1 is None:
        raise RuntimeError("the home page did not report its load")
    return (t1 - t0) * 1e3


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
        os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "quorvil"))
        with open(os.path.join(env["XDG_CONFIG_HOME"], "quorvil", "browser.ini"), "w") as f:
            f.write(f"[General]\nHomePage={home_url}\n")
        self.env = env

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.dir, ignore_errors=True)


def run_window_only(argv, display, home_url):
    with Run(display, home_url) as run:
        prog = Program(argv, run.env)
        try:
            time.sleep(SETTLE)
            return {"start-up": prog.startup_ms, "idle memory": pss_kib(prog.pid)}
        finally:
            prog.stop()


def run_with_home(argv, display, home_url, log, window_figures):
    with Run(display, home_url) as run:
        prog = Program(argv, run.env)
        try:
            result = {}
            origin = window_origin(prog, run.env)
            time.sleep(SETTLE)
            if window_figures:
                result["start-up"] = prog.startup_ms
                result["idle memory"] = pss_kib(prog.pid)
            result["cold Home"] = click_house(prog, run.env, log, origin)
            time.sleep(SETTLE)
            result["memory with one page"] = pss_kib(prog.pid)
            result["warm Home"] = click_house(prog, run.env, log, origin)
            return result
        finally:
            prog.stop()


# --- set-up ------------------------------------------------------------------

def build():
    jobs = str(os.cpu_count() or 2)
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


# --- report ------------------------------------------------------------------

def fmt(figure, value):
    if figure.endswith("memory") or figure.startswith("memory"):
        return f"{value / 1024:.1f} MiB"
    return f"{value:.0f} ms"


def table(ours, base, extra):
    rows = ["| figure | ours | baseline | ratio | budget | within budget |",
            "|---|---|---|---|---|---|"]
    misses = []
    for figure, budget in BUDGETS.items():
        o, b = statistics.median(ours[figure]), statistics.median(base[figure])
        ratio = o / b
        ok = ratio <= budget
        if not ok:
            misses.append(figure)
        rows.append(f"| {figure} | {fmt(figure, o)} | {fmt(figure, b)} | {ratio:.2f} | "
                    f"≤ {budget} | {'yes' if ok else '**NO**'} |")
    for name, figs in extra.items():
        for figure in ("start-up", "idle memory"):
            o, b = statistics.median(figs[figure]), statistics.median(base[figure])
            rows.append(f"| {name} {figure} (context) | {fmt(figure, o)} | {fmt(figure, b)} | "
                        f"{o / b:.2f} | – | – |")
    return "\n".join(rows), misses


def samples(title, figs):
    lines = [title]
    for figure, values in figs.items():
        lines.append(f"  {figure}: " + ", ".join(fmt(figure, v) for v in values))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true", help="one run of each, no warm-up round")
    ap.add_argument("--runs", type=int, default=7, help="runs of each program (default 7)")
    ap.add_argument("--no-build", action="store_true", help="use what build-bench holds")
    ap.add_argument("--browser", help="measure this browser program instead of build-bench's "
                    "(for trying a change in another tree)")
    args = ap.parse_args()
    global BROWSER
    if args.browser:
        BROWSER = os.path.abspath(args.browser)
    runs = 1 if args.quick else max(args.runs, 1)

    if not args.no_build:
        print("building into build-bench ...", flush=True)
        build()

    log = LoadLog()
    server = start_server(log)
    home_url = f"http://127.0.0.1:{server.server_address[1]}/home.html"
    xvfb, display = start_xvfb()

    others = {name: [name] for name in ("falkon", "surf") if shutil.which(name)}
    ours = {f: [] for f in BUDGETS}
    base = {f: [] for f in BUDGETS}
    extra = {name: {"start-up": [], "idle memory": []} for name in others}

    def one_round(record):
        r = run_with_home([BROWSER], display, home_url, log, window_figures=True)
        t = run_window_only([BARE_TABS], display, home_url)
        w = run_with_home([BARE_WEBVIEW, home_url], display, home_url, log, window_figures=False)
        e = {name: run_window_only(argv, display, home_url) for name, argv in others.items()}
        if record:
            for f in BUDGETS:
                ours[f].append(r[f])
            for f in ("start-up", "idle memory"):
                base[f].append(t[f])
            for f in ("cold Home", "warm Home", "memory with one page"):
                base[f].append(w[f])
            for name, figs in e.items():
                for f, v in figs.items():
                    extra[name][f].append(v)

    try:
        if not args.quick:
            print("warm-up round (not counted) ...", flush=True)
            one_round(False)
        for i in range(runs):
            print(f"round {i + 1} of {runs} ...", flush=True)
            one_round(True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        server.shutdown()

    text, misses = table(ours, base, extra)
    print()
    print(f"Medians of {runs} run(s) each, ours and the baselines alternately; "
          "baseline = bare QTabWidget for start-up and idle memory, "
          "bare QWebEngineView for the rest.")
    print()
    print(text)
    print()
    print(samples("samples, ours:", ours))
    print(samples("samples, baseline:", base))
    for name, figs in extra.items():
        print(samples(f"samples, {name}:", figs))
    print()
    if misses:
        print("MISSES BUDGET: " + ", ".join(misses))
    else:
        print("All figures within budget.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
