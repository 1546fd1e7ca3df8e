#!/usr/bin/python3
"""Drives the real program as a screen-reader user does: through AT-SPI, with
pyatspi, on a private D-Bus session and its own Xvfb display. It reads the
names, roles and actions, presses the gear, the About entry and the About
window's OK, and after four rounds sees the fifth press bring the debug-mode
prompt (an alert), which it answers through AT-SPI too; then it closes the windows and
checks that the program ends.

Usage: tst_atspi.py PROGRAM CLOSEWINDOW_SCRIPT
Run it with Debian's /usr/bin/python3, where python3-pyatspi lives."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Quorvil浏览器"
ABOUT_TITLE = "关于 " + TITLE
PANEL_TITLE = "调试模式"
PROMPT_TITLE = "warning!!!"
SESSION_MARK = "QUORVIL_ATSPI_SESSION"


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok  " + what, flush=True)


def wait_for(what, probe, seconds=10.0):
    """Polls probe() until it gives a true value, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # a node that went away while it was read
            value = None
        if value:
            print("ok  " + what, flush=True)
            return value
        if time.monotonic() > deadline:
            raise Failure(what + f" (not within {seconds:g} s)")
        time.sleep(0.05)


# --- outside the session: a private environment, then this script again
# under dbus-run-session, bounded in time.

def outer(program, closer):
    for tool in ("dbus-run-session", "Xvfb"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} not found (bash scripts/setup-debian.sh test)")
            return 1
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        print("FAIL: python3-pyatspi is not installed for " + sys.executable
              + " (bash scripts/setup-debian.sh test)")
        return 1
    with tempfile.TemporaryDirectory(prefix="quorvil-atspi-") as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "AT_SPI", "XDG_", "QT_")) and k != "DISPLAY"}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   LC_ALL="C.UTF-8")
        env[SESSION_MARK] = "1"
        session = subprocess.Popen(
            ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program, closer],
            env=env, start_new_session=True)
        try:
            return session.wait(timeout=150)
        except subprocess.TimeoutExpired:
            print("FAIL: the AT-SPI session did not end within 150 s")
            return 1
        finally:
            if session.poll() is None:
                os.killpg(session.pid, signal.SIGKILL)
                session.wait()


# --- inside the session

def start_xvfb(work):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write_end)
    os.set_blocking(read_end, False)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        try:
            number += os.read(read_end, 16)
        except BlockingIOError:
            time.sleep(0.05)
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        raise Failure("Xvfb gives a display within 15 s")
    return xvfb, ":" + number.decode().strip()


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node, depth=0):
    for child in children(node):
        if child is None:
            continue
        yield child, depth
        yield from descendants(child, depth + 1)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node, what):
    names = actions(node)
    check("Press" in names, f"{what} offers Press (actions {names})")
    action = node.queryAction()
    check(action.doAction(names.index("Press")), f"{what} pressed")


def showing(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_SHOWING)


def top_levels(app):
    return [(w.getRoleName(), w.name) for w in children(app) if w is not None]


def window(app, role, name):
    for w in children(app):
        if w is not None and w.getRoleName() == role and w.name == name and showing(w):
            return w
    return None


def find(root, role, name):
    for node, _ in descendants(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def inner(program, closer):
    import pyatspi

    work = os.environ["HOME"]
    xvfb, display = start_xvfb(work)
    log = open(os.path.join(work, "quorvil.log"), "w")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app_process = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        run(pyatspi, app_process, display, closer)
        return 0
    except Exception as failure:  # a failed check or an AT-SPI call that failed
        print("FAIL: " + str(failure), flush=True)
        log.flush()
        with open(log.name, errors="replace") as text:
            print("--- program output:\n" + text.read()[-4000:])
        return 1
    finally:
        if app_process.poll() is None:
            app_process.kill()
            app_process.wait()
        xvfb.kill()
        xvfb.wait()


def run(pyatspi, app_process, display, closer):
    def our_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == app_process.pid and app.childCount:
                return app
        return None

    app = wait_for("the program appears on the accessibility bus", our_app, 30)
    main = wait_for(f"the main window is a frame named {TITLE}",
                    lambda: window(app, "frame", TITLE), 15)

    # What a screen reader lists: every picture named, the ones with a click
    # handler pressable, the others not.
    listing = [(node.getRoleName(), node.name, actions(node), depth)
               for node, depth in descendants(main) if node.name]
    for role, name, names, depth in listing:
        print(f"    {'  ' * depth}{role} {name!r} {names}")
    seen = {(role, name, "Press" in names) for role, name, names, _ in listing}
    for expected in [("image", "主页", True), ("image", "刷新", False), ("image", "后退", False),
                     ("image", "前进", False), ("image", "设置", True), ("image", "主页", False),
                     ("image", "关于", True), ("text", "主页锁", False),
                     ("text", "关于计数器", False)]:
        check(expected in seen, "listed: %s %s %s" % (expected[0], expected[1],
                                                     "pressable" if expected[2] else "no press"))

    gear = find(main, "image", "设置")
    entry = find(main, "image", "关于")
    counter = find(main, "text", "关于计数器")
    check(not showing(entry), "关于 is not showing while the menu is closed")

    for round_ in range(1, 5):
        press(gear, f"round {round_}: 设置")
        wait_for(f"round {round_}: the menu's 关于 becomes showing", lambda: showing(entry), 5)
        press(entry, f"round {round_}: 关于")
        about = wait_for(f"round {round_}: the About window appears as a frame named {ABOUT_TITLE}",
                         lambda: window(app, "frame", ABOUT_TITLE), 10)
        wait_for(f"round {round_}: the menu closes", lambda: not showing(entry), 5)
        check(counter.queryText().getText(0, -1) == str(round_),
              f"round {round_}: the About counter reads {round_}")
        ok = find(about, "label", "确定")
        check(ok is not None, f"round {round_}: the About window has 确定")
        press(ok, f"round {round_}: 确定")
        wait_for(f"round {round_}: the About window closes",
                 lambda: window(app, "frame", ABOUT_TITLE) is None, 10)

    press(gear, "5th round: 设置")
    wait_for("5th round: 关于 becomes showing", lambda: showing(entry), 5)
    press(entry, "5th round: 关于")
    prompt = wait_for(f"the fifth press brings the prompt, an alert named {PROMPT_TITLE}",
                      lambda: window(app, "alert", PROMPT_TITLE), 10)
    check(any(node.name.startswith("是否确定开启调试模式？") for node, _ in descendants(prompt)),
          "the prompt's question can be read")
    check(window(app, "frame", ABOUT_TITLE) is None, "no About window beside the prompt")
    check(counter.queryText().getText(0, -1) == "4", "the counter stays at 4")
    press(find(prompt, "push button", "否"), "the prompt's 否")
    wait_for("after 否 the prompt closes", lambda: window(app, "alert", PROMPT_TITLE) is None, 10)
    about = wait_for("after 否 the About window appears",
                     lambda: window(app, "frame", ABOUT_TITLE), 10)
    press(find(about, "label", "确定"), "确定")
    wait_for("the About window closes", lambda: window(app, "frame", ABOUT_TITLE) is None, 10)

    press(gear, "6th round: 设置")
    wait_for("6th round: 关于 becomes showing", lambda: showing(entry), 5)
    press(entry, "6th round: 关于")
    prompt = wait_for("the sixth press brings the prompt again",
                      lambda: window(app, "alert", PROMPT_TITLE), 10)
    press(find(prompt, "push button", "是"), "the prompt's 是")
    wait_for(f"after 是 the debug panel appears as a frame named {PANEL_TITLE}",
             lambda: window(app, "frame", PANEL_TITLE), 15)
    for name in ("主页锁", "状态栏二", "状态栏三", "关于计数器"):
        wait_for(f"the status field {name} is showing", lambda: showing(find(main, "text", name)), 5)

    # The end: close every window of the program as a window manager does.
    deadline = time.monotonic() + 30
    while app_process.poll() is None and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(app_process.pid), "--name", "."],
                               env=dict(os.environ, DISPLAY=display), capture_output=True,
                               text=True, timeout=10)
        for window_id in found.stdout.split():
            subprocess.run([sys.executable, closer, window_id],
                           env=dict(os.environ, DISPLAY=display), timeout=10)
        try:
            app_process.wait(timeout=1)
        except subprocess.TimeoutExpired:
            pass
    check(app_process.poll() == 0, "closing its windows ends the program with status 0 "
                                   f"(status {app_process.poll()})")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, closer = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if os.environ.get(SESSION_MARK):
        sys.exit(inner(program, closer))
    sys.exit(outer(program, closer))
