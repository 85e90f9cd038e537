#!/usr/bin/env python3
"""Hostile files and command lines against the real programs.

    tests/hostile/hostile.py BUILD_DIR

Runs build/brisko (offscreen) and build/brisko-script on one table of cases:
links, devices, FIFOs, folders, files too large, lines too long, waits that
come to years, a full disk, recordings from the future, names with line
breaks and escape codes. Every case runs with HOME and the XDG folders in a
folder of its own, under a time limit. For each it checks the answer (the
exit status and one clear line on standard error, printable, or none), that
nothing outside the game's own folders changed, and that no progress was
lost. A case that cannot be tried here (permission bits as root) is skipped
with its reason printed.
"""
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
GAME = os.path.join(BUILD, "brisko")
SCRIPT = os.path.join(BUILD, "brisko-script")
LIMIT = 30  # seconds any one program may take
ROOT = os.geteuid() == 0

GOOD_REPLAY = "format brisko-replay 1\nwait 50\n"
LEVELS = "[General]\nlevelsReached=3,5,9\n"


class Case:
    def __init__(self, name, program, args=(), setup=None, status=0, says=None, check=None, runs=False,
                 env=None, skip=None, started=None):
        self.name = name
        self.program = program  # "game" or "script"
        self.args = list(args)  # "{dir}" and "{outside}" stand for the case's folders
        self.setup = setup  # setup(home) makes what the case needs
        self.status = status  # the exit status; with runs, the game must still run
        self.says = says  # a regular expression for the one line on standard error, or None for none
        self.check = check  # check(home) -> a failure, or None
        self.runs = runs  # the game starts and plays: stopped once its recording has begun
        self.started = started  # started(home) -> the recording that shows it plays, else one asked for
        self.env = env or {}  # None values remove a variable
        self.skip = skip


class Home:
    """The folders of one case: HOME, the game's folders and one outside them."""

    def __init__(self, root):
        self.root = root
        self.config = os.path.join(root, "config")
        self.data = os.path.join(root, "data")
        self.settings_dir = os.path.join(self.config, "brisko")
        self.settings = os.path.join(self.settings_dir, "brisko.ini")
        self.replays = os.path.join(self.data, "brisko", "replays")
        self.outside = os.path.join(root, "outside")
        self.runtime = os.path.join(root, "runtime")
        for d in (self.settings_dir, self.replays, self.outside):
            os.makedirs(d)
        os.makedirs(self.runtime, mode=0o700)
        self.mine = os.path.join(self.outside, "mine.txt")
        with open(self.mine, "w") as f:
            f.write("the player's own file\n")

    def path(self, name):
        return os.path.join(self.outside, name)

    def recordings(self):
        return sorted(n for n in os.listdir(self.replays) if n.endswith(".bsk"))


def snapshot(root, skip):
    """Every name under `root` but the folders in `skip`, with its kind and content."""
    seen = {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if os.path.join(dirpath, d) not in skip]
        for n in dirnames + filenames:
            p = os.path.join(dirpath, n)
            st = os.lstat(p)
            if stat.S_ISREG(st.st_mode) and os.access(p, os.R_OK):
                with open(p, "rb") as f:
                    seen[p] = ("file", f.read())
            elif stat.S_ISREG(st.st_mode):
                seen[p] = ("unreadable file", (st.st_size, st.st_mtime_ns))
            elif stat.S_ISLNK(st.st_mode):
                seen[p] = ("link", os.readlink(p))
            else:
                seen[p] = (stat.S_IFMT(st.st_mode), None)
    return seen


def write(path, text, mode="w"):
    with open(path, mode) as f:
        f.write(text)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def run(case, home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_"))}
    env.update(HOME=home.root, XDG_CONFIG_HOME=home.config, XDG_DATA_HOME=home.data,
               XDG_RUNTIME_DIR=home.runtime, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    for k, v in case.env.items():
        if v is None:
            env.pop(k, None)
        else:
            env[k] = v
    program = GAME if case.program == "game" else SCRIPT
    args = [a.replace("{dir}", home.root).replace("{outside}", home.outside) for a in case.args]
    # Nobody plays here, so the game keeps no recording of its own: one asked
    # for with --record shows it has started.
    if case.runs and not case.started:
        args = ["--record", os.path.join(home.runtime, "running.bsk")] + args
    proc = subprocess.Popen([program] + args, env=env, cwd=home.outside, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if case.runs:
        # Playing: its recording begins with the checks at start-up.
        deadline = time.time() + LIMIT
        while time.time() < deadline and proc.poll() is None:
            files = [case.started(home) if case.started else os.path.join(home.runtime, "running.bsk")]
            if any(os.path.exists(f) and "expect hash" in read(f) for f in files):
                break
            time.sleep(0.05)
        if proc.poll() is not None:
            out, err = proc.communicate()
            return None, out, err, "the game ended (status %s) instead of playing" % proc.returncode
        proc.send_signal(signal.SIGTERM)
    try:
        out, err = proc.communicate(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
        return None, out, err, "still running after %d s: a hang" % LIMIT
    return proc.returncode, out, err, None


def judge(case, home):
    if case.setup:
        case.setup(home)
    before = snapshot(home.root, {home.settings_dir, os.path.join(home.data, "brisko"), home.runtime})
    status, out, err, failure = run(case, home)
    if failure:
        return failure
    home.out = out
    if not case.runs and status != case.status:
        return "exit status %s, not %s; stderr: %r" % (status, case.status, err[-500:])
    lines = [l for l in err.decode("utf-8", "replace").splitlines() if l.startswith("brisko")]
    if case.says is None and lines:
        return "said %r" % lines
    if case.says is not None:
        if len(lines) != 1:
            return "%d lines instead of one: %r" % (len(lines), lines)
        if not re.search(case.says, lines[0]):
            return "said %r, not /%s/" % (lines[0], case.says)
        if len(lines[0]) > 400 or any(ord(c) < 32 or c == "\x7f" for c in lines[0]):
            return "the line is long or holds control characters: %r" % lines[0]
    after = snapshot(home.root, {home.settings_dir, os.path.join(home.data, "brisko"), home.runtime})
    if after != before:
        changed = sorted(set(after.items()) ^ set(before.items()))
        return "wrote outside the game's folders: %r" % [c[0] for c in changed][:5]
    if case.check:
        return case.check(home)
    return None


# ---- Checks ---------------------------------------------------------------------

def settings_keep_levels(home):
    text = read(home.settings)
    found = re.search(r"^levelsReached=([0-9,]*)$", text, re.M)
    if not found or not {"3", "5", "9"} <= set(found.group(1).split(",")):
        return "the levels reached were lost: %r" % text[:200]
    return None


def kept_aside(kind):
    def check(home):
        bad = home.settings + ".bad"
        if not os.path.lexists(bad) or not kind(os.lstat(bad).st_mode):
            return "not kept aside as brisko.ini.bad"
        return settings_keep_levels(home) if kind == stat.S_ISREG else None
    return check


def left_alone(kind):
    def check(home):
        if not kind(os.lstat(home.settings).st_mode):
            return "brisko.ini was changed"
        if os.path.lexists(home.settings + ".bad"):
            return "a brisko.ini.bad was made"
        return None
    return check


def nothing_recorded_there(name):
    def check(home):
        return "a file %s was made" % name if os.path.lexists(home.path(name)) else None
    return check


# ---- The cases ------------------------------------------------------------------

def big(path, size, head=""):
    with open(path, "w") as f:
        f.write(head)
        f.truncate(size)


def years_of_waits(path):
    write(path, "format brisko-replay 1\n" + "wait 3600000\n" * 9000)


CASES = [
    # The settings file.
    Case("settings: a link to the player's own file", "game", runs=True,
         setup=lambda h: (write(h.mine, LEVELS + "zoom=99\n"), os.symlink(h.mine, h.settings)),
         says=r"brisko: the settings in .*brisko\.ini make no sense for zoom; .* is a symbolic link, which the game "
              r"leaves as it is",
         check=lambda h: None if read(h.mine) == LEVELS + "zoom=99\n" and os.path.islink(h.settings)
         else "the linked file or the link changed"),
    Case("settings: a link to a device", "game", runs=True,
         setup=lambda h: os.symlink("/dev/zero", h.settings),
         says=r"cannot all be read \(is a device, not a file\); .* symbolic link", check=left_alone(stat.S_ISLNK)),
    Case("settings: a FIFO", "game", runs=True, setup=lambda h: os.mkfifo(h.settings),
         says=r"cannot all be read \(is a FIFO, not a file\); it is kept as .*brisko\.ini\.bad",
         check=kept_aside(stat.S_ISFIFO)),
    Case("settings: a folder", "game", runs=True, setup=lambda h: os.mkdir(h.settings),
         says=r"\(is a folder, not a file\); .* is a folder, which the game leaves as it is",
         check=left_alone(stat.S_ISDIR)),
    Case("settings: 50 MB", "game", runs=True,
         setup=lambda h: big(h.settings, 50 * 1024 * 1024, LEVELS),
         says=r"cannot all be read \(is larger than the game reads \(64 KB\)\); it is kept as",
         check=kept_aside(stat.S_ISREG)),
    Case("settings: garbage around the levels", "game", runs=True,
         setup=lambda h: write(h.settings, "\x01\x02\n" + LEVELS + "\x1b[2J garbage\n"),
         says=r"line 1 is no setting: \"\\x01\\x02\"\); it is kept as", check=kept_aside(stat.S_ISREG)),
    Case("settings: nonsense is corrected and said once", "game", runs=True,
         setup=lambda h: write(h.settings, LEVELS + "zoom=0\nsound=loud\n"),
         says=r"make no sense for zoom, sound; their defaults stand; the file is corrected",
         check=lambda h: settings_keep_levels(h) or ("zoom=0" in read(h.settings) and "not corrected") or None),
    Case("settings: the corrected file is read in silence", "game", runs=True,
         setup=lambda h: write(h.settings, LEVELS + "sound=false\n")),
    Case("settings: an empty file", "game", runs=True, setup=lambda h: write(h.settings, "")),
    Case("settings: unreadable", "game", runs=True,
         setup=lambda h: (write(h.settings, LEVELS), os.chmod(h.settings, 0)),
         says=r"cannot all be read \(cannot be read: Permission denied\); it is kept as",
         skip="run as root, where permission bits do not stop reading" if ROOT else None),
    # Recorded games.
    Case("recordings: a launch where nobody plays writes none and removes none", "game", runs=True,
         setup=lambda h: [write(os.path.join(h.replays, "2099-01-01_00-00-%02d.bsk" % i), GOOD_REPLAY)
                          for i in range(25)],
         check=lambda h: None if len(h.recordings()) == 25 and all(n.startswith("2099") for n in h.recordings())
         else "the recordings changed: %r" % h.recordings()),
    Case("recordings: no folder can be made", "game", runs=True,
         setup=lambda h: (shutil.rmtree(os.path.join(h.data, "brisko")), write(os.path.join(h.data, "brisko"), "x")),
         args=["--record", "{dir}/config/brisko/game.bsk"],
         started=lambda h: os.path.join(h.settings_dir, "game.bsk"),
         says=r"^brisko: cannot make the folder .*/data/brisko/replays for recorded games \(the game goes on\)$"),
    Case("--record: a FIFO", "game", args=["--record", "{outside}/fifo.bsk"], status=2,
         setup=lambda h: os.mkfifo(h.path("fifo.bsk")),
         says=r"^brisko: cannot record the game in .*fifo\.bsk: is a FIFO, not a file$",
         check=lambda h: None if not h.recordings() else "a game was recorded before the refusal"),
    Case("--record: /dev/full", "game", args=["--record", "/dev/full"], status=2,
         says=r"cannot record the game in /dev/full: is a device, not a file$"),
    Case("--record: a link to the player's file", "game", args=["--record", "{outside}/link.bsk"], status=2,
         setup=lambda h: os.symlink(h.mine, h.path("link.bsk")),
         says=r"link\.bsk: is a symbolic link, and the game does not write through one$"),
    Case("--record: a folder", "game", args=["--record", "{outside}"], status=2, says=r"is a folder, not a file$"),
    Case("--record: a folder that is not there", "game", args=["--record", "{outside}/no/game.bsk"], status=2,
         says=r"cannot record the game in .*/no/game\.bsk: cannot be written: No such file or directory$",
         check=nothing_recorded_there("no")),
    # Replays to watch.
    Case("replay: a FIFO", "game", args=["--close-at-end", "{outside}/fifo.bsk"], status=2,
         setup=lambda h: os.mkfifo(h.path("fifo.bsk")), says=r"^brisko: .*fifo\.bsk: is a FIFO, not a file$"),
    Case("replay: a folder", "game", args=["--close-at-end", "{outside}"], status=2, says=r"is a folder, not a file$"),
    Case("replay: /dev/zero", "game", args=["--close-at-end", "/dev/zero"], status=2,
         says=r"^brisko: /dev/zero: is a device, not a file$"),
    Case("replay: a link to /dev/zero", "game", args=["--close-at-end", "{outside}/zero.bsk"], status=2,
         setup=lambda h: os.symlink("/dev/zero", h.path("zero.bsk")), says=r"is a device, not a file$"),
    Case("replay: empty", "game", args=["--close-at-end", "{outside}/empty.bsk"], status=2,
         setup=lambda h: write(h.path("empty.bsk"), ""), says=r"empty\.bsk: the file is empty$"),
    Case("replay: one line of 10 MB", "game", args=["--close-at-end", "{outside}/long.bsk"], status=2,
         setup=lambda h: write(h.path("long.bsk"), "format brisko-replay 1\nmenu " + "A" * 10_000_000 + "\n"),
         says=r"is larger than the game reads \(8 MB\)$"),
    Case("replay: a line too long", "game", args=["--close-at-end", "{outside}/line.bsk"], status=2,
         setup=lambda h: write(h.path("line.bsk"), "format brisko-replay 1\nmenu " + "A" * 5000 + "\n"),
         says=r"line\.bsk:2: the line is longer than 1024 characters: \"menu AAAA[A.]*\"$"),
    Case("replay: 200 MB of key presses", "game", args=["--close-at-end", "{outside}/keys.bsk"], status=2,
         setup=lambda h: big(h.path("keys.bsk"), 200 * 1024 * 1024, "format brisko-replay 1\n" + "key 6\n" * 1000),
         says=r"is larger than the game reads \(8 MB\)$"),
    Case("replay: waits that come to years", "game", args=["--close-at-end", "{outside}/years.bsk"], status=2,
         setup=lambda h: years_of_waits(h.path("years.bsk")),
         says=r"years\.bsk:14: the waits and stalls come to more than 12 hours of play"),
    Case("replay: a name with a line break and escape codes", "game",
         args=["--close-at-end", "{outside}/a\nb\x1b[31m.bsk"], status=2,
         setup=lambda h: write(h.path("a\nb\x1b[31m.bsk"), "garbage\n"),
         says=r"a\\nb\\x1b\[31m\.bsk:1: not a Brisko replay"),
    Case("replay: -x.bsk is no option", "game", args=["-x.bsk"], status=2, says=r"^brisko: unexpected -x\.bsk"),
    Case("replay: -- -x.bsk plays it", "game", args=["--close-at-end", "--", "-x.bsk"], status=0,
         setup=lambda h: write(h.path("-x.bsk"), GOOD_REPLAY),
         check=lambda h: None if h.out.endswith(b"the replay held\n") else "said %r" % h.out),
    Case("replay: unreadable", "game", args=["--close-at-end", "{outside}/locked.bsk"], status=2,
         setup=lambda h: (write(h.path("locked.bsk"), GOOD_REPLAY), os.chmod(h.path("locked.bsk"), 0)),
         says=r"locked\.bsk: cannot be read: Permission denied$",
         skip="run as root, where permission bits do not stop reading" if ROOT else None),
    # The command line and the display.
    Case("--help without a display", "game", args=["--help"], status=0,
         env={"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None}),
    Case("--version without a display", "game", args=["--version"], status=0,
         env={"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None}),
    Case("no display", "game", status=1, env={"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None},
         says=r"^brisko: no display to open a window on \(neither DISPLAY nor WAYLAND_DISPLAY is set\)$",
         check=lambda h: None if not h.recordings() else "a game was recorded"),
    Case("a display that cannot be opened", "game", status=1,
         env={"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":5999", "WAYLAND_DISPLAY": None},
         says=r"^brisko: cannot open a window: could not connect to display :5999$"),
    # brisko-script.
    Case("script: a FIFO", "script", args=["{outside}/fifo.bsk"], status=2,
         setup=lambda h: os.mkfifo(h.path("fifo.bsk")), says=r"^brisko-script: .*fifo\.bsk: is a FIFO, not a file$"),
    Case("script: a folder", "script", args=["{outside}"], status=2, says=r"is a folder, not a file$"),
    Case("script: /dev/zero", "script", args=["/dev/zero"], status=2, says=r"/dev/zero: is a device, not a file$"),
    Case("script: empty", "script", args=["{outside}/empty.bsk"], status=2,
         setup=lambda h: write(h.path("empty.bsk"), ""), says=r"empty\.bsk: the file is empty$"),
    Case("script: no command", "script", args=["{outside}/notes.bsk"], status=2,
         setup=lambda h: write(h.path("notes.bsk"), "# notes\n\n"), says=r"notes\.bsk: no command in the file$"),
    Case("script: a line too long", "script", args=["{outside}/line.bsk"], status=2,
         setup=lambda h: write(h.path("line.bsk"), "wait 50 # " + "x" * 2000 + "\n"),
         says=r"line\.bsk:1: the line is longer than 1024 characters"),
    Case("script: too large", "script", args=["{outside}/big.bsk"], status=2,
         setup=lambda h: big(h.path("big.bsk"), 9 * 1024 * 1024, "next\n"), says=r"is larger than the game reads"),
    Case("script: waits that come to years", "script", args=["{outside}/years.bsk"], status=2,
         setup=lambda h: write(h.path("years.bsk"), "wait 3600000\n" * 9000),
         says=r"years\.bsk:13: the waits and stalls come to more than 12 hours of play, more than a script may hold"),
    Case("script: a replay that breaks its rules", "script", args=["{outside}/cheat.bsk"], status=2,
         setup=lambda h: write(h.path("cheat.bsk"), "format brisko-replay 1\nset field lives 99\n"),
         says=r"cheat\.bsk:2: a replay holds only inputs and checks, not 'set'$"),
    Case("script: -x.bsk is no option", "script", args=["-x.bsk"], status=2,
         says=r"^brisko-script: unknown option -x\.bsk"),
    Case("script: -- -x.bsk runs it", "script", args=["--", "-x.bsk"], status=0,
         setup=lambda h: write(h.path("-x.bsk"), "next\nwait 100\n"),
         check=lambda h: None if h.out == b"0 passed, 0 failed\n" else "said %r" % h.out),
    Case("script: key #-1 is no key", "script", args=["{outside}/key.bsk"], status=1,
         setup=lambda h: write(h.path("key.bsk"), "key #-1\n"),
         check=lambda h: None if b"key.bsk:1: error: unknown key '#-1'\n" in h.out else "said %r" % h.out),
    Case("script: a name with a line break and escape codes", "script",
         args=["--hash", "{outside}/a\nb\x1b]0;x\x07.bsk"], status=0,
         setup=lambda h: write(h.path("a\nb\x1b]0;x\x07.bsk"), "next\n"),
         check=lambda h: None if b"a\\nb\\x1b]0;x\\x07.bsk: state hash " in h.out and b"\x1b" not in h.out
         else "printed %r" % h.out),
    Case("script: unreadable", "script", args=["{outside}/locked.bsk"], status=2,
         setup=lambda h: (write(h.path("locked.bsk"), "next\n"), os.chmod(h.path("locked.bsk"), 0)),
         says=r"locked\.bsk: cannot be read: Permission denied$",
         skip="run as root, where permission bits do not stop reading" if ROOT else None),
]


def main():
    failed = 0
    for case in CASES:
        if case.skip:
            print("skip  %s: %s" % (case.name, case.skip))
            continue
        root = tempfile.mkdtemp(prefix="brisko-hostile-")
        try:
            started = time.time()
            why = judge(case, Home(root))
        except Exception as e:  # a case that cannot even be set up is a failure too
            why = "%s: %s" % (type(e).__name__, e)
        finally:
            for dirpath, dirnames, _ in os.walk(root):
                for d in dirnames:
                    os.chmod(os.path.join(dirpath, d), 0o700)
            shutil.rmtree(root, ignore_errors=True)
        if why:
            failed += 1
            print("FAIL  %s: %s" % (case.name, why))
        else:
            print("ok    %s (%.1f s)" % (case.name, time.time() - started))
    print("%d of %d cases failed" % (failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
