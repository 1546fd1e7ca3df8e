#!/usr/bin/env python3
"""The engine's own trace of one scrolling test: where each frame's time goes.

Starts one program under Xvfb on the scrolling table, records the engine's
trace through its DevTools port while the test runs (frames counted on the
screen by xframes as in the benchmark), and says per frame the page drew
whether its main thread painted, when the frame was drawn after its begin
frame, and how the drawn frames were spaced.

Usage: bench/enginetrace.py [--program ours|bare] [--view-size WxH]
                            [--test scrolling|wheel|scroll-bar drag] [--out trace.json]
Run after bench/run.sh --build-only (it uses build-bench/). --view-size sets the
bare view's size (the browser's pane is 953 x 489 in its 970 x 634 window).
The categories are "benchmark" and "viz": Qt 6.4's engine aborts when "cc" is
traced ("basic_string: construction from null is not valid").
"""

import argparse
import base64
import json
import os
import socket
import statistics
import struct
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402
import pagebench  # noqa: E402

CATEGORIES = "benchmark,viz"
# the engine flags the browser adds itself (webengine/shared/rasterflags)
BROWSER_FLAGS = ("--default-tile-width=2048 --default-tile-height=256"
                 " --disable-features=CompositorThreadedScrollbarScrolling")
SECONDS = 3


class DevTools:
    """The least of a WebSocket client that the DevTools protocol needs:
    text frames out (masked), text frames in, in pieces or whole."""

    def __init__(self, url):
        host, _, path = url.removeprefix("ws://").partition("/")
        name, _, port = host.partition(":")
        self.sock = socket.create_connection((name, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        self.buf = b""
        while b"\r\n\r\n" not in self.buf:
            self.buf += self._recv()
        head, _, self.buf = self.buf.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError("the DevTools port refused the connection: " + head.decode(errors="replace"))
        self.last_id = 0

    def _recv(self):
        data = self.sock.recv(1 << 20)
        if not data:
            raise RuntimeError("the DevTools connection closed")
        return data

    def _take(self, n):
        while len(self.buf) < n:
            self.buf += self._recv()
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def send(self, method, **params):
        self.last_id += 1
        data = json.dumps({"id": self.last_id, "method": method, "params": params}).encode()
        n = len(data)
        size = bytes([0x80 | n]) if n < 126 else (bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536
                                                  else bytes([0x80 | 127]) + struct.pack(">Q", n))
        mask = os.urandom(4)
        self.sock.sendall(b"\x81" + size + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))
        return self.last_id

    def receive(self):
        message = b""
        while True:
            first, second = self._take(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._take(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._take(8))[0]
            message += self._take(n)
            if first & 0x80:
                return json.loads(message)

    def call(self, method, **params):
        sent = self.send(method, **params)
        while self.receive().get("id") != sent:
            pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def page_target(port, timeout=10):
    end = time.monotonic() + timeout
    while True:
        try:
            targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5))
            pages = [t["webSocketDebuggerUrl"] for t in targets if t.get("type") == "page"]
            if pages:
                return pages[0]
        except OSError:
            pass
        if time.monotonic() > end:
            raise RuntimeError("the engine's DevTools port showed no page")
        time.sleep(0.2)


def record(program, view_size, test, display, srv):
    """The trace's events and the frames xframes saw."""
    port = free_port()
    extra = {"QTWEBENGINE_REMOTE_DEBUGGING": f"127.0.0.1:{port}"}
    url = srv.url(pagebench.PAGE_OF[test])
    if program == "ours":
        argv, click = [bench.BROWSER], bench.HOUSE
    else:
        # the browser's own engine flags, so that the two differ only in the
        # program around the view
        os.environ["QTWEBENGINE_CHROMIUM_FLAGS"] = (os.environ.get("QTWEBENGINE_CHROMIUM_FLAGS", "")
                                                    + " " + BROWSER_FLAGS).strip()
        extra.update(bench.SOFTWARE)
        argv, click = [bench.BARE_WEBVIEW, url] + ([view_size] if view_size else []), None
    srv.reset()
    with bench.Run(display, url, extra) as run:
        prog = bench.Program(argv, run.env, click=click)
        try:
            if not srv.wait(lambda: srv.loads, 30):
                raise RuntimeError("the page did not report its load")
            time.sleep(bench.SETTLE)
            size = pagebench.window_size(prog.window, run.env)
            tools = DevTools(page_target(port))
            tools.call("Tracing.start", categories=CATEGORIES, transferMode="ReportEvents")
            how = pagebench.scroll_input(test, program, size, srv)
            frames, _ = pagebench.watch(bench.XFRAMES, prog.window, run.env, pagebench.region(size),
                                        SECONDS, *how)
            tools.send("Tracing.end")
            events = []
            while True:
                message = tools.receive()
                if message.get("method") == "Tracing.dataCollected":
                    events += message["params"]["value"]
                elif message.get("method") == "Tracing.tracingComplete":
                    return events, frames
        finally:
            prog.stop()


def starts(events, name):
    return sorted((e["ts"] / 1e3, e.get("dur", 0) / 1e3) for e in events
                  if e.get("name") == name and e.get("ph") in ("X", "I", "i"))


def p95(values):
    values = sorted(values)
    return values[int(0.95 * (len(values) - 1))] if values else float("nan")


def summary(events, frames):
    """Per begin frame of the page's compositor: whether the main thread
    painted (over 1 ms), and when the frame was drawn after it: at once
    (the tree of the frame before, one frame behind) or once this frame's
    tree was ready."""
    shown = [t for t, _, _ in frames[1:]]
    screen = [b - a for a, b in zip(shown, shown[1:])]
    begins = [t for t, _ in starts(events, "Scheduler::BeginFrame")]
    paints = starts(events, "LocalFrameView::RunPaintLifecyclePhase")
    draws = [t for t, _ in starts(events, "Scheduler::OnBeginImplFrameDeadline")]
    activations = [t for t, _ in starts(events, "LayerTreeHostImpl::ActivateSyncTree()")]
    displayed = [t for t, _ in starts(events, "Display::DrawAndSwap")]
    rows = []
    for begin, end in zip(begins, begins[1:]):
        painted = any(begin <= t < end and d > 1.0 for t, d in paints)
        drawn = [t for t in draws if begin <= t < end]
        ready = [t for t in activations if begin <= t < end]
        if drawn:
            # drawn before this frame's tree was ready: the one of the frame before
            rows.append((painted, drawn[0] - begin, not ready or drawn[0] < ready[0]))
    lines = [f"screen: {len(shown)} frames in {SECONDS} s, gap median {statistics.median(screen):.1f} ms, "
             f"95th percentile {p95(screen):.1f} ms" if screen else "screen: no frames",
             f"frames of the page: {len(rows)}; its main thread painted in {sum(r[0] for r in rows)}"]
    for painted, label in ((True, "painted"), (False, "not painted")):
        at = [(d, behind) for p, d, behind in rows if p == painted]
        if at:
            lines.append(f"  {label}: drawn {statistics.median(d for d, _ in at):.1f} ms after the begin "
                         f"frame (median); {sum(b for _, b in at)} of {len(at)} drawn before their own "
                         "tree was ready (one frame behind)")
    # A picture that does not change is one frame to xframes: a view left
    # wholly blank for three refreshes is one gap of 50 ms.
    long_gaps = [(b[0] - a[0], a[2]) for a, b in zip(frames[1:], frames[2:]) if b[0] - a[0] > 30]
    if long_gaps:
        lines.append(f"  gaps over 30 ms: {len(long_gaps)}, {sum(1 for _, blank in long_gaps if blank > 0.95)} "
                     "of them after a wholly blank frame")
    gaps = [b - a for a, b in zip(displayed, displayed[1:])]
    if gaps:
        lines.append(f"display draws: gap median {statistics.median(gaps):.1f} ms, "
                     f"95th percentile {p95(gaps):.1f} ms")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", choices=("ours", "bare"), default="ours")
    ap.add_argument("--view-size", help="WxH of the bare view")
    ap.add_argument("--test", choices=("scrolling", "wheel", "scroll-bar drag"), default="scrolling")
    ap.add_argument("--out", help="where to keep the trace (JSON for chrome://tracing or Perfetto)")
    args = ap.parse_args()
    xvfb, display = bench.start_xvfb()
    srv = pagebench.PageServer(bench.MEDIA)
    try:
        events, frames = record(args.program, args.view_size, args.test, display, srv)
    finally:
        srv.close()
        xvfb.terminate()
    if args.out:
        with open(args.out, "w") as f:
            json.dump({"traceEvents": events}, f)
    print(summary(events, frames))


if __name__ == "__main__":
    main()
