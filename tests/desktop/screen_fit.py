#!/usr/bin/python3
"""The game window on a 1920 x 1080 X server with a window manager (openbox).

    tests/desktop/screen_fit.py GAME [SHOTS]

The first run opens a window that fits the screen, frame and all; maximised,
the window fills the screen's available area; F11 takes the window manager's
full-screen state and covers the screen; Ctrl+M there turns the sound off
(the setting is written) and never presses NEXT (the title card stays as it
was); F11 again brings the maximised window back. With SHOTS, screenshots
are left there to look at. Skipped (status 77) where Xvfb, openbox, xdotool
or Python's imaging library are missing.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
W, H = 1920, 1080

try:
    from PIL import ImageChops, ImageGrab
except ImportError:
    print("skipped: needs python3-pil (scripts/deps.sh installs it)")
    sys.exit(SKIP)
for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
    if not shutil.which(tool):
        print("skipped: needs %s (scripts/deps.sh installs it)" % tool)
        sys.exit(SKIP)

GAME = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
work = tempfile.mkdtemp()
n = 400 + random.randrange(100)
while os.path.exists("/tmp/.X%d-lock" % n):
    n += 1
display = ":%d" % n
env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=work,
           XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"),
           SDL_AUDIODRIVER="dummy", HOME=work)
procs = []
failures = []


def start(args, **kw):
    log = open(os.path.join(work, os.path.basename(args[0]) + ".log"), "w")
    p = subprocess.Popen(args, env=env, stdout=log, stderr=log, **kw)
    procs.append(p)
    return p


def out(*args):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=20).stdout


def wait_for(what, check, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    logs = ""
    for name in sorted(os.listdir(work)):
        if name.endswith(".log"):
            with open(os.path.join(work, name)) as f:
                logs += "\n--- %s\n%s" % (name, f.read()[-2000:])
    raise SystemExit("FAILED: %s%s" % (what, logs))


def settled(check, seconds=10):
    """Waits (on a busy machine the window manager and the game may take a
    while) until check() holds, and says whether it did."""
    end = time.time() + seconds
    while not check():
        if time.time() > end:
            return False
        time.sleep(0.1)
    return True


def expect(ok, what):
    print(("ok: " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)


def state(window):
    return out("xprop", "-id", window, "_NET_WM_STATE")


def geometry(window):
    """The window's own area and its frame's extents (left, right, top, bottom)."""
    g = {}
    for line in out("xdotool", "getwindowgeometry", "--shell", window).split():
        k, _, v = line.partition("=")
        g[k] = int(v) if v.lstrip("-").isdigit() else v
    ext = out("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")[2]
    frame = [int(v) for v in ext.split(",")] if ext.strip() else [0, 0, 0, 0]
    return g["X"], g["Y"], g["WIDTH"], g["HEIGHT"], frame


def shot(name):
    img = ImageGrab.grab(xdisplay=display)
    if SHOTS:
        img.save(os.path.join(SHOTS, name + ".png"))
    return img


try:
    start(["Xvfb", display, "-screen", "0", "%dx%dx24" % (W, H), "-nolisten", "tcp"])
    wait_for("Xvfb to come up", lambda: subprocess.run(["xprop", "-root"], env=env, capture_output=True).returncode == 0)
    rc = os.path.join(work, "rc.xml")
    with open(rc, "w") as f:
        f.write('<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard>'
                '<keybind key="W-Up"><action name="Maximize"/></keybind></keyboard></openbox_config>\n')
    start(["openbox", "--config-file", rc])
    wait_for("openbox to take the screen", lambda: "window id" in out("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
    game = start([GAME])
    window = wait_for("the game's window", lambda: out("xdotool", "search", "--onlyvisible", "--pid",
                                                      str(game.pid)).split()[:1])[0]
    time.sleep(1.5)

    x, y, w, h, (left, right, top, bottom) = geometry(window)
    expect(x - left >= 0 and y - top >= 0 and x + w + right <= W and y + h + bottom <= H,
           "the first run's window fits the screen, frame included (%dx%d at %d,%d)" % (w, h, x, y))
    shot("first-run")

    out("xdotool", "windowactivate", "--sync", window)
    out("xdotool", "key", "--window", window, "super+Up")
    wait_for("the window to be maximised", lambda: "MAXIMIZED_VERT" in state(window))
    settled(lambda: geometry(window)[2] > 1500 and geometry(window)[3] > 900)
    time.sleep(0.5)
    x, y, w, h, _ = geometry(window)
    expect(w > 1500 and h > 900, "maximised, the window takes the screen (%dx%d)" % (w, h))
    maximised = (x, y, w, h)
    shot("maximised")

    out("xdotool", "key", "--window", window, "F11")
    wait_for("full screen", lambda: "_NET_WM_STATE_FULLSCREEN" in state(window))
    settled(lambda: geometry(window)[:4] == (0, 0, W, H))
    time.sleep(1)
    x, y, w, h, _ = geometry(window)
    expect((x, y, w, h) == (0, 0, W, H), "full screen covers the screen (%dx%d at %d,%d)" % (w, h, x, y))
    before = shot("full-screen")

    settings = os.path.join(work, "config", "brisko", "brisko.ini")
    out("xdotool", "key", "--window", window, "ctrl+m")
    wait_for("the sound setting to be written",
             lambda: os.path.exists(settings) and "sound=false" in open(settings).read())
    time.sleep(0.7)
    after = shot("after-ctrl-m")
    expect(ImageChops.difference(before.convert("RGB"), after.convert("RGB")).getbbox() is None,
           "Ctrl+M turned the sound off and did not press NEXT (the title card is as it was)")

    out("xdotool", "key", "--window", window, "F11")
    wait_for("the window back", lambda: "_NET_WM_STATE_FULLSCREEN" not in state(window))
    settled(lambda: geometry(window)[:4] == maximised)
    x, y, w, h, _ = geometry(window)
    expect((x, y, w, h) == maximised, "F11 again: the maximised window as it was (%dx%d at %d,%d)" % (w, h, x, y))
    shot("back")
    out("xdotool", "key", "--window", window, "ctrl+q")
    try:
        game.wait(10)
        expect(game.returncode == 0, "Ctrl+Q ends the game")
    except subprocess.TimeoutExpired:
        expect(False, "Ctrl+Q ends the game")
finally:
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
    shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures else 0)
