"""Writes the site's service worker, SITE/sw.js, from web/sw.js: the build's
name and every file of the site with its hash, for the worker to keep them
all in the browser (see web/sw.js).

    python3 scripts/web-worker.py [--with-hooks] SITE_FOLDER

Run it once every other file of the site is in place, and before the
compressed copies are made (scripts/web does): every file of the folder is
listed but sw.js itself, the tests' test/ folder and the .gz and .br copies
beside the files (the server sends one of them in the file's place; the
worker keeps the file). The
build's name is the start of a SHA-256 over the worker's own code and every
file's name and hash: the same files give the same sw.js, any change a new
one.

--with-hooks keeps test/hooks.js too: the browser tests' copy of the site,
whose page they read through its hooks (?test) with the network cut."""
import hashlib
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TEMPLATE = os.path.join(ROOT, "web", "sw.js")
# Hex digits of SHA-256 kept: enough to tell any two versions of a file apart.
DIGITS = 16


def site_files(site, with_hooks=False):
    """Every file of the site the page may ask for, by its name relative to
    the folder (with "/" between folders), sorted."""
    names = ["test/hooks.js"] if with_hooks and os.path.isfile(os.path.join(site, "test", "hooks.js")) else []
    for folder, dirs, files in os.walk(site):
        # test/ holds what only the browser tests load: not a player's.
        dirs[:] = [d for d in dirs if not d.startswith(".") and not (folder == site and d == "test")]
        for f in files:
            if f.startswith(".") or f.endswith((".gz", ".br")):
                continue
            name = os.path.relpath(os.path.join(folder, f), site).replace(os.sep, "/")
            if name != "sw.js":
                names.append(name)
    return sorted(names)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 16), b""):
            h.update(chunk)
    return h.hexdigest()


def worker(template, files):
    """The worker's code with the build's name and files filled in."""
    build = hashlib.sha256(template.encode())
    for name, h in files.items():
        build.update(f"{name}\0{h}\n".encode())
    filled = template
    for line, value in (("BUILD", json.dumps(build.hexdigest()[:DIGITS])),
                        ("FILES", json.dumps(files, indent=1, sort_keys=True))):
        filled, n = re.subn(rf"^const {line} = .*;$", lambda _: f"const {line} = {value};", filled, flags=re.M)
        if n != 1:
            sys.exit(f"web-worker.py: {TEMPLATE} has no single line 'const {line} = ...;' to fill")
    return filled


def main():
    args = sys.argv[1:]
    with_hooks = args[:1] == ["--with-hooks"]
    args = args[1:] if with_hooks else args
    if len(args) != 1 or not os.path.isfile(os.path.join(args[0], "index.html")):
        sys.exit("usage: web-worker.py [--with-hooks] SITE_FOLDER (the assembled site, with its index.html)")
    site = args[0]
    files = {name: digest(os.path.join(site, name))[:DIGITS] for name in site_files(site, with_hooks)}
    with open(TEMPLATE, encoding="utf-8") as f:
        template = f.read()
    out = os.path.join(site, "sw.js")
    tmp = out + ".new"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(worker(template, files))
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
