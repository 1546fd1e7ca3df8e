#!/usr/bin/env python3
"""Where the real program puts its windows on a 1920x1080 screen at several
scale factors: the main window and the About window lie wholly on the
screen, centred when they fit.

    check_placement.py <quorvil binary>

Runs under its own Xvfb; every wait is bounded, and generous enough for a
busy machine: nothing assumes how fast the program starts or answers.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = (1920, 1080)
# The main window is 970 x 634, the About window 382 x 237 logical pixels.
MAIN = (970, 634)
ABOUT = (382, 237)
# Centres of the gear on the main window and of the About entry in the menu.
GEAR = (943, 23)
ABOUT_ENTRY = (879, 119)


# A program that starts on a loaded machine may take long to show a window.
WINDOW_SECONDS = 60
# How long a shown window may take to reach its place, and to stay there.
SETTLE_SECONDS = 20
STEADY_SECONDS = 0.5
# All of it, under CTest's time-out: a program that never shows its windows
# fails with what was seen rather than being killed.
TOTAL_SECONDS = 240
DEADLINE = time.monotonic() + TOTAL_SECONDS


def seconds_left(seconds):
    left = min(seconds, DEADLINE - time.monotonic())
    if left <= 0:
        raise AssertionError(f"the check ran out of its {TOTAL_SECONDS} s")
    return left


def wait_for(what, probe, seconds=WINDOW_SECONDS):
    deadline = time.monotonic() + seconds_left(seconds)
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out after {seconds} s waiting for {what}")


def xdotool(env, *args):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                            timeout=10)
    return result.stdout.strip() if result.returncode == 0 else ""


def geometry(env, window):
    values = {}
    for line in xdotool(env, "getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def find_window(env, title):
    ids = xdotool(env, "search", "--onlyvisible", "--name", f"^{title}$").split()
    return ids[0] if ids else None


def settled_geometry(env, window, want):
    """The window's geometry once it is where it is wanted and stays there, or
    the last one seen when it does not get there in time."""
    deadline = time.monotonic() + seconds_left(SETTLE_SECONDS)
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        try:
            got = geometry(env, window)
        except KeyError:  # not yet readable
            got = None
        if got != last:
            last, since = got, time.monotonic()
        elif got and near(got, want) and time.monotonic() - since >= STEADY_SECONDS:
            return got
        time.sleep(0.1)
    if last is None:
        raise AssertionError("the window's geometry could not be read")
    return last


def near(got, want):
    return all(abs(g - w) <= 2 for g, w in zip(got, want))


def expected_place(size, scale):
    w, h = round(size[0] * scale), round(size[1] * scale)
    x = (SCREEN[0] - w) // 2 if w <= SCREEN[0] else 0
    y = (SCREEN[1] - h) // 2 if h <= SCREEN[1] else 0
    return x, y, w, h


def check(name, got, want):
    x, y, w, h = got
    ex, ey, ew, eh = want
    problems = []
    if x < 0 or y < 0:
        problems.append("its top-left corner is off the screen")
    if w <= SCREEN[0] and x + w > SCREEN[0] or h <= SCREEN[1] and y + h > SCREEN[1]:
        problems.append("it does not lie wholly on the screen")
    if not near(got, want):
        problems.append(f"expected {want}")
    print(f"  {name}: {got}" + ("" if not problems else "  <- " + "; ".join(problems)))
    return not problems


def run_scale(program, scale, display_env):
    home = tempfile.mkdtemp(prefix="quorvil-placement-")
    env = dict(display_env)
    env.update({
        "QT_SCALE_FACTOR": str(scale),
        "QT_QPA_PLATFORM": "xcb",
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "XDG_CONFIG_DIRS": os.path.join(home, "etc-xdg"),
        "QUORVIL_ENGINE_PLUGIN": "/nonexistent/engine.so",
    })
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    ok = True
    try:
        print(f"scale {scale}:")
        main = wait_for("the main window", lambda: find_window(env, "Quorvil浏览器"))
        want = expected_place(MAIN, scale)
        main_place = settled_geometry(env, main, want)
        ok &= check("main window", main_place, want)

        # X delivers the clicks in order, and the gear's click has shown the
        # menu before the next one is handled. A click the busy program
        # lost is given again: the gear then shows or hides the menu, so
        # one of two tries finds it shown.
        about = None
        for _ in range(4):
            for point in (GEAR, ABOUT_ENTRY):
                x = main_place[0] + round(point[0] * scale)
                y = main_place[1] + round(point[1] * scale)
                xdotool(env, "mousemove", str(x), str(y))
                xdotool(env, "click", "1")
            try:
                about = wait_for("the About window",
                                 lambda: find_window(env, "关于 Quorvil浏览器"), seconds=15)
                break
            except AssertionError:
                continue
        if about is None:
            raise AssertionError("the About window did not open after four tries of gear "
                                 "and About")
        want = expected_place(ABOUT, scale)
        ok &= check("About window", settled_geometry(env, about, want), want)
    finally:
        proc.kill()
        proc.wait(timeout=10)
        shutil.rmtree(home, ignore_errors=True)
    return ok


def main():
    program = sys.argv[1]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} not found (Debian packages xvfb, xdotool)")
            return 1
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                             f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        with os.fdopen(read_fd) as pipe:
            display = pipe.readline().strip()
        if not display:
            print("Xvfb did not start")
            return 1
        env = dict(os.environ, DISPLAY=f":{display}")
        ok = True
        for scale in (1, 1.25, 1.5, 2):
            try:
                ok &= run_scale(program, scale, env)
            except AssertionError as error:
                print(f"  {error}")
                ok = False
        return 0 if ok else 1
    finally:
        xvfb.kill()
        xvfb.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
