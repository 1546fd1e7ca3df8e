"""The pages of the benchmark that draw: a dashboard that moves every frame,
a portal with a small spinner left idle, a heavy table, a video and a long
table scrolled three ways. Frames are counted on the screen by xframes
(pixels of the window read every 2 ms), CPU over the program's whole process
tree. Used by bench.py; every page reports to the benchmark's server."""

import os
import statistics
import subprocess
import time

CLK = os.sysconf("SC_CLK_TCK")
SECONDS = 5.0          # each moving page is measured this long
IDLE_SECONDS = 10.0    # the idle spinner's CPU is read over this long
SETTLE = 1.0           # seconds from the page's load report to the measurement
WINDOW = (970, 634)    # Falkon and surf are brought to the browser's window size

REPORT = """<script>
window.addEventListener('load', function () {
  fetch('/loaded?t=' + Date.now(), {cache: 'no-store'});
});
function report(what) { fetch('/report?' + what, {cache: 'no-store'}); }
</script>"""


def head(title, style=""):
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><title>{title}</title>"
            f"<style>body{{font-family:sans-serif;margin:0}}{style}</style>{REPORT}</head><body>")


TABLE_STYLE = ("table{border-collapse:collapse;width:100%} td{border:1px solid #ccc;padding:2px 6px;"
               "font-size:14px} tr:nth-child(odd){background:#f4f6fa}")


def table_rows(n):
    return "".join(f"<tr><td>{i}</td><td>Row {i} of the table</td><td>{(i * 7919) % 10007}</td>"
                   f"<td>item-{i % 97} lorem ipsum dolor</td><td>{i * 3.5:.1f}</td></tr>" for i in range(n))


# One screen further at every frame the page draws, from the top again at
# the end; started by the benchmark (/go) so that the screen is watched
# from the first step.
SCROLL_SCRIPT = """<script>
function scrollByScreens(ms) {
  var n = 0, t0 = null;
  function step(ts) {
    if (t0 === null) t0 = ts;
    if (ts - t0 > ms) { report('raf=' + n); return; }
    n++;
    var y = window.scrollY + window.innerHeight;
    if (y + window.innerHeight > document.documentElement.scrollHeight) y = 0;
    window.scrollTo(0, y);
    requestAnimationFrame(step);
  }
  requestAnimationFrame(step);
}
window.addEventListener('load', function () {
  (function poll() {
    fetch('/go', {cache: 'no-store'}).then(function (r) { return r.text(); }).then(function (t) {
      if (t === 'go') scrollByScreens(%d); else setTimeout(poll, 20);
    });
  })();
});
</script>"""

# A page whose script holds the main thread 40 ms in every 50.
BUSY_SCRIPT = """<script>
setInterval(function () { var t = performance.now(); while (performance.now() - t < 40) {} }, 50);
</script>"""

DASHBOARD = """<style>
.spin{width:40px;height:40px;border:6px solid #ddd;border-top-color:#36c;border-radius:50%%;
      animation:s 1s linear infinite;display:inline-block;margin:10px}
@keyframes s{to{transform:rotate(360deg)}}
canvas{display:block;width:100%%;height:520px}
</style>
<div><span class=spin></span><b>Operations dashboard</b></div>
<canvas id=c width=960 height=520></canvas>
<script>
var c = document.getElementById('c'), g = c.getContext('2d'), k = 0, frames = 0;
function draw() {
  g.fillStyle = '#fff'; g.fillRect(0, 0, c.width, c.height);
  g.strokeStyle = '#ccc';
  for (var y = 0; y < c.height; y += 52) { g.beginPath(); g.moveTo(0, y); g.lineTo(c.width, y); g.stroke(); }
  g.strokeStyle = '#36c'; g.lineWidth = 2; g.beginPath();
  for (var x = 0; x <= c.width; x += 4) {
    var v = Math.sin((x + k * 4) / 40) * 120 + Math.sin((x + k * 7) / 13) * 40;
    x ? g.lineTo(x, 260 + v) : g.moveTo(x, 260 + v);
  }
  g.stroke();
  g.fillStyle = '#333'; g.font = '16px sans-serif'; g.fillText('requests/s ' + (1000 + k % 500), 10, 20);
  k++; frames++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
</script>"""

PORTAL = """<style>
.spin{width:16px;height:16px;border:3px solid #ddd;border-top-color:#36c;border-radius:50%;
      animation:s 1s linear infinite;display:inline-block;vertical-align:middle}
@keyframes s{to{transform:rotate(360deg)}}
</style>
<h1>Intranet portal</h1><p><span class=spin></span> Loading the news…</p>
""" + "".join(f"<p>Notice {i}: the office on floor {i % 7} is open from nine to five.</p>"
               for i in range(30))

VIDEO = """<video id=v src='/media/%s' autoplay muted loop width=960 height=540></video>
<script>
var v = document.getElementById('v');
v.addEventListener('playing', function () { report('playing=1'); setInterval(quality, 250); }, {once: true});
function quality() {
  var q = v.getVideoPlaybackQuality();
  report('dropped=' + q.droppedVideoFrames + '&total=' + q.totalVideoFrames
         + '&can=' + (v.canPlayType(v.src.endsWith('webm') ? 'video/webm; codecs=vp9' : 'video/mp4; codecs=avc1.42E01E')));
}
</script>"""


def make_media(folder):
    """8 s of 720p test picture at 30 frames a second, VP9 and H.264, made
    with Debian's ffmpeg; the names of those made."""
    made = []
    os.makedirs(folder, exist_ok=True)
    for name, codec in (("v.webm", ["-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "2M"]),
                        ("v.mp4", ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"])):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            r = subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                "testsrc2=size=1280x720:rate=30", "-t", "8", *codec, path],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if r.returncode != 0:
                continue
        made.append(name)
    return made


def pages(scroll_ms):
    return {
        "/scroll.html": head("table", TABLE_STYLE) + f"<table>{table_rows(3000)}</table>"
        + SCROLL_SCRIPT % scroll_ms + "</body></html>",
        "/busy.html": head("busy table", TABLE_STYLE) + f"<table>{table_rows(3000)}</table>"
        + BUSY_SCRIPT + "</body></html>",
        "/dashboard.html": head("dashboard") + DASHBOARD + "</body></html>",
        "/portal.html": head("portal") + PORTAL + "</body></html>",
        "/heavy.html": head("heavy table", TABLE_STYLE) + f"<table>{table_rows(20000)}</table></body></html>",
        "/video-vp9.html": head("video") + VIDEO % "v.webm" + "</body></html>",
        "/video-h264.html": head("video") + VIDEO % "v.mp4" + "</body></html>",
    }


# --- measuring ----------------------------------------------------------------

def cpu_seconds(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        total += int(fields[11]) + int(fields[12])
    return total / CLK


class TreeCpu:
    """CPU seconds of a process tree between start() and stop(), new
    processes included (a renderer that starts meanwhile counts from zero)."""

    def __init__(self, tree_of, pid):
        self.tree_of, self.pid = tree_of, pid

    def start(self):
        self.pids = self.tree_of(self.pid)
        self.c0, self.t0 = cpu_seconds(self.pids), time.monotonic()

    def stop(self):
        now = self.tree_of(self.pid)
        new = [p for p in now if p not in self.pids]
        c1 = cpu_seconds(self.pids) + cpu_seconds(new)
        return c1 - self.c0, time.monotonic() - self.t0


def window_size(window, env):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                         capture_output=True, text=True, check=True).stdout
    geo = dict(line.split("=", 1) for line in out.split())
    return int(geo["WIDTH"]), int(geo["HEIGHT"])


def region(size):
    """The rectangle watched: the middle of the page area in every program."""
    w, h = size
    return w // 2 - 150, int(h * 0.35), 300, int(h * 0.55)


def watch(xframes, window, env, rect, seconds, *how):
    out = subprocess.run([xframes, window, *map(str, rect), str(seconds), *how], env=env,
                         capture_output=True, text=True, timeout=seconds + 30).stdout
    frames, t0 = [], None
    for line in out.splitlines():
        f = line.split()
        if f and f[0] == "F":
            frames.append((float(f[1]), float(f[2]), float(f[3])))
        elif f and f[0] == "S":
            t0 = float(f[3])
    return frames, t0


def frame_figures(frames, cpu, seconds):
    """Screen fps, 95th-percentile gap between frames shown, CPU (% of one
    CPU), CPU per frame shown, and what the frames showed: the median
    sharpness against the still picture before, and the share of frames
    more than a quarter blank (tiles not drawn yet), and the frames a
    second that show the page."""
    moving = [t for t, _, _ in frames[1:]]
    gaps = sorted(b - a for a, b in zip(moving, moving[1:]))
    span = (moving[-1] - moving[0]) / 1e3 if len(moving) > 1 else 0
    fps = (len(moving) - 1) / span if span > 0 else 0.0
    p95 = gaps[int(0.95 * (len(gaps) - 1))] if gaps else float(seconds * 1e3)
    still = frames[0][1] if frames else 0
    sharp = statistics.median(s for _, s, _ in frames[1:]) if len(frames) > 1 else 0
    blank = sum(1 for _, _, b in frames[1:] if b > 0.25) / max(1, len(frames) - 1)
    # the frames that show the page, not tiles yet to be drawn: a view that
    # flickers between blank and drawn counts its blank frames as frames shown
    drawn = sum(1 for _, _, b in frames[2:] if b <= 0.25)
    pct = cpu / seconds * 100
    return {"screen fps": fps, "frame gap p95": p95, "cpu": pct,
            "cpu per frame": pct / fps if fps else float("inf"),
            "sharpness": sharp / still if still else 0.0, "blank frames": blank,
            "page fps": drawn / span if span > 0 else 0.0}


# Where the scroll bar's thumb is at the top of the page, from the window's
# right edge and top, in each program (the browser's pane sits below its
# toolbar and tab strip).
# Below the arrow at the top of the engine's scroll bars: pressing that
# arrow at the top of the page moves nothing.
THUMB = {"ours": (17, 140), "falkon": (8, 100), "surf": (8, 12), "bare": (8, 22)}


# --- the pages' server -----------------------------------------------------------

class PageServer:
    """Serves the pages on 127.0.0.1 and keeps what they report."""

    def __init__(self, media_dir, scroll_ms=int(SECONDS * 1000)):
        import http.server
        import threading
        self.cond = threading.Condition()
        self.loads, self.reports, self.going = [], [], False
        self.pages = {k: v.encode() for k, v in pages(scroll_ms).items()}
        self.media_dir = media_dir
        state = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path, _, query = self.path.partition("?")
                ctype = "text/plain"
                with state.cond:
                    if path == "/loaded":
                        state.loads.append(time.monotonic())
                        state.cond.notify_all()
                        body = b"ok"
                    elif path == "/go":
                        body = b"go" if state.going else b"wait"
                    elif path == "/report":
                        state.reports.append(dict(p.split("=", 1) for p in query.split("&") if "=" in p))
                        state.cond.notify_all()
                        body = b"ok"
                    elif path in state.pages:
                        body, ctype = state.pages[path], "text/html; charset=utf-8"
                    elif path.startswith("/media/") and "/" not in path[7:] and \
                            os.path.exists(os.path.join(state.media_dir, path[7:])):
                        with open(os.path.join(state.media_dir, path[7:]), "rb") as f:
                            body = f.read()
                        ctype = "video/webm" if path.endswith(".webm") else "video/mp4"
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

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, page):
        return f"http://127.0.0.1:{self.server.server_address[1]}{page}"

    def reset(self):
        with self.cond:
            self.loads, self.reports, self.going = [], [], False

    def wait(self, what, timeout):
        end = time.monotonic() + timeout
        with self.cond:
            while not what():
                left = end - time.monotonic()
                if left <= 0:
                    return False
                self.cond.wait(left)
            return True

    def go(self):
        with self.cond:
            self.going = True

    def report(self, key):
        with self.cond:
            for r in reversed(self.reports):
                if key in r:
                    return r
        return None

    def close(self):
        self.server.shutdown()


PAGE_OF = {"dashboard": "/dashboard.html", "idle spinner": "/portal.html", "heavy table": "/heavy.html",
           "video VP9": "/video-vp9.html", "video H.264": "/video-h264.html",
           "scrolling": "/scroll.html", "wheel": "/scroll.html", "wheel, busy page": "/busy.html", "scroll-bar drag": "/scroll.html",
           "scroll-bar drag, busy page": "/busy.html"}


def scroll_input(test, kind, size, srv):
    """What xframes does while it watches a scrolling test (the wheel in
    the middle, the scroll bar's thumb dragged), or, for the page's own
    scrolling, the server telling the page to go."""
    if test.startswith("wheel"):
        return ("wheel", f"{size[0] // 2},{size[1] // 2}")
    if test.startswith("scroll-bar drag"):
        right, top = THUMB[kind]
        return ("drag", f"{size[0] - right},{top},{size[1] - 40}")
    if test == "scrolling":
        srv.go()
    return ()


def measure(test, kind, prog, env, srv, xframes, tree_of):
    """One test on a program whose window is up and whose page was asked
    for (srv.reset() before the launch). kind names the program's family
    for the scroll bar's place: ours, bare, falkon, surf."""
    cpu = TreeCpu(tree_of, prog.pid)
    if test == "heavy table":
        rect = region(window_size(prog.window, env))
        frames, t0 = watch(xframes, prog.window, env, rect, 30, "drawn")
        if not frames or frames[-1][2] >= 0.5:
            raise RuntimeError("the heavy table never showed")
        return {"first rows on screen": (t0 + frames[-1][0] / 1e3 - prog.t0) * 1e3}
    if not srv.wait(lambda: srv.loads, 30):
        raise RuntimeError("the page did not report its load")
    if kind in ("falkon", "surf"):
        subprocess.run(["xdotool", "windowsize", prog.window, *map(str, WINDOW)], env=env, check=False)
    time.sleep(SETTLE)
    size = window_size(prog.window, env)
    rect = region(size)
    if test == "idle spinner":
        cpu.start()
        time.sleep(IDLE_SECONDS)
        used, took = cpu.stop()
        return {"cpu": used / took * 100}
    if test.startswith("video"):
        if not srv.wait(lambda: srv.report("playing"), 10):
            raise RuntimeError("the video did not play")
        time.sleep(0.6)
        before = srv.report("dropped")
        cpu.start()
        frames, _ = watch(xframes, prog.window, env, rect, SECONDS)
        used, took = cpu.stop()
        time.sleep(0.3)
        after = srv.report("dropped")
        if not before or not after:
            raise RuntimeError("the video reported no playback figures")
        fig = frame_figures(frames, used, took)
        return {"screen fps": fig["screen fps"], "cpu": fig["cpu"],
                "dropped frames": int(after["dropped"]) - int(before["dropped"]),
                "frames played": int(after["total"]) - int(before["total"])}
    how = scroll_input(test, kind, size, srv)
    cpu.start()
    frames, _ = watch(xframes, prog.window, env, rect, SECONDS, *how)
    used, took = cpu.stop()
    return frame_figures(frames, used, took)
