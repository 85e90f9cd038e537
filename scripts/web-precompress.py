"""Puts a compressed copy beside every compressible file of the site folder:
FILE.gz (gzip level 9, no time or name in the header, so the same file gives
the same bytes every time) and FILE.br (Debian's brotli command, quality 11),
each only when it is smaller than FILE. Without the brotli command the site
gets .gz files only. scripts/web-serve.py sends them; so can any static host
that serves precompressed siblings.

    python3 scripts/web-precompress.py FOLDER"""
import concurrent.futures
import gzip
import os
import shutil
import subprocess
import sys

# Pictures too: the GIFs carry whole palettes and the JPEGs the standard
# tables, which brotli takes a tenth (a JPEG) to more than half (a small GIF)
# off. WOFF2 is brotli already.
COMPRESSIBLE = {".html", ".js", ".mjs", ".css", ".wasm", ".json", ".svg", ".webmanifest", ".bmp", ".wav",
                ".gif", ".jpg", ".png"}


def write_if_smaller(path, data, size):
    if len(data) < size:
        with open(path, "wb") as f:
            f.write(data)
    elif os.path.exists(path):
        os.remove(path)


def compress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    write_if_smaller(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0), len(data))
    if brotli:
        out = subprocess.run([brotli, "--quality=11", "--stdout", "--", path], check=True, capture_output=True).stdout
        write_if_smaller(path + ".br", out, len(data))


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: web-precompress.py FOLDER")
    brotli = shutil.which("brotli")
    if not brotli:
        print("web-precompress.py: no brotli command, the site gets gzip only", file=sys.stderr)
    files = [os.path.join(d, name)
             for d, _, names in os.walk(sys.argv[1])
             for name in names
             if os.path.splitext(name)[1].lower() in COMPRESSIBLE]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        list(pool.map(lambda p: compress(p, brotli), sorted(files)))


if __name__ == "__main__":
    main()
