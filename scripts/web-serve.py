"""Serves the game's site folder on localhost, for players and for the
browser tests:

    python3 scripts/web-serve.py FOLDER [PORT] [--idle SECONDS]

PORT 0 takes any free port (default 8000). Prints "serving
http://127.0.0.1:PORT/" once it listens.

- Only files whose real path, symlinks resolved, lies inside FOLDER; no
  directory listings (a folder serves its index.html, or 404).
- Precompressed siblings made when the site is assembled: FILE.br when the
  request's Accept-Encoding takes br, else FILE.gz when it takes gzip, else
  FILE itself, with the original's Content-Type and Vary: Accept-Encoding.
- Cache-Control: no-cache with an ETag (one for each encoding) and
  Last-Modified, so a reload that finds the file unchanged gets a 304.
- GET and HEAD only; no range requests (a Range header gets the whole file).
- A bad request path (a NUL or other control character, a bad %-escape,
  "..") is answered 400; an idle connection is closed after --idle seconds
  (default 20, or $BRISKO_SERVE_IDLE)."""
import argparse
import email.utils
import http.server
import os
import re
import stat
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".wasm": "application/wasm",
    ".bmp": "image/bmp",
    ".gif": "image/gif",
    ".jpg": "image/jpeg",
    ".png": "image/png",
    ".wav": "audio/wav",
    ".ttf": "font/ttf",
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
}

# The encodings a sibling file can hold, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")
CONTROL = re.compile(r"[\x00-\x1f\x7f]")


def accepted(header):
    """The q-value of each coding named in an Accept-Encoding header; "*" for
    the rest. A malformed q counts as 0: the coding is refused."""
    q = {}
    for item in (header or "").split(","):
        name, *params = item.split(";")
        name = name.strip().lower()
        if not name:
            continue
        value = 1.0
        for p in params:
            key, _, v = p.partition("=")
            if key.strip().lower() == "q":
                try:
                    value = float(v.strip())
                except ValueError:
                    value = 0.0
                if not 0.0 <= value <= 1.0:
                    value = 0.0
        q["gzip" if name == "x-gzip" else name] = value
    return q


def choose_encoding(header, available):
    """Which of the available codings ("br", "gzip") to send: the one the
    client ranks highest, br on a tie; None for the file as it is."""
    q = accepted(header)
    best, best_q = None, 0.0
    for coding, _ in ENCODINGS:
        if coding not in available:
            continue
        value = q.get(coding, q.get("*", 0.0))
        if value > best_q:
            best, best_q = coding, value
    return best


class BadPath(Exception):
    pass


def url_to_parts(target):
    """The path segments of a request target, percent-decoded; BadPath for a
    target that cannot name a file of the site."""
    path = target.split("?", 1)[0].split("#", 1)[0]
    if not path.startswith("/") or BAD_ESCAPE.search(path) or CONTROL.search(target):
        raise BadPath
    try:
        path = urllib.parse.unquote_to_bytes(path.encode("latin-1")).decode("utf-8")
    except (UnicodeDecodeError, UnicodeEncodeError):
        raise BadPath
    if CONTROL.search(path):
        raise BadPath
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if ".." in parts:
        raise BadPath
    return parts, path.endswith("/")


def entity_tag(st, coding):
    return f'"{st.st_mtime_ns:x}-{st.st_size:x}{"-" + coding if coding else ""}"'


class Handler(http.server.BaseHTTPRequestHandler):
    # Connections kept open between requests, as any real server keeps them,
    # and closed when idle for `timeout` seconds (set by main).
    protocol_version = "HTTP/1.1"
    timeout = 20.0
    root = "."

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.respond(body=True)

    def do_HEAD(self):
        self.respond(body=False)

    def inside(self, path):
        """The stat of `path` when it is a regular file whose real path lies
        inside the site; None otherwise."""
        try:
            real = os.path.realpath(path)
            if os.path.commonpath([real, self.root]) != self.root:
                return None
            st = os.stat(real)
        except (OSError, ValueError):
            return None
        return st if stat.S_ISREG(st.st_mode) else None

    def respond(self, body):
        try:
            parts, slash = url_to_parts(self.path)
        except BadPath:
            self.send_error(400, "Bad request path")
            return
        path = os.path.join(self.root, *parts)
        if os.path.isdir(path) and self.inside(os.path.join(path, "index.html")):
            if not slash:
                # The page's relative addresses need the folder's own address.
                query = self.path[len(self.path.split("?", 1)[0]):]
                self.send_response(301)
                # Built from the segments alone: "/." and "//x" stay on the site.
                self.send_header("Location", "/" + "".join(urllib.parse.quote(p) + "/" for p in parts) + query)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            path = os.path.join(path, "index.html")
        original = self.inside(path)
        if original is None:
            self.send_error(404)
            return

        # A sibling older than its original is left over from an earlier
        # site: the original is served.
        siblings = {}
        for coding, suffix in ENCODINGS:
            st = self.inside(path + suffix)
            if st and st.st_mtime_ns >= original.st_mtime_ns:
                siblings[coding] = (path + suffix, st)
        coding = choose_encoding(self.headers.get("Accept-Encoding"), siblings)
        send_path, st = siblings[coding] if coding else (path, original)
        tag = entity_tag(st, coding)

        f = None
        if self.modified(tag, original):
            try:
                f = open(send_path, "rb")
            except OSError:
                self.send_error(404)
                return
        self.send_response(200 if f else 304)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(original.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        if not f:
            self.end_headers()
            return
        with f:
            self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream"))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(st.st_size))
            self.end_headers()
            if body:
                # Exactly the announced length, should the file change meanwhile.
                left = st.st_size
                while left > 0:
                    chunk = f.read(min(left, 1 << 16))
                    if not chunk:
                        self.close_connection = True
                        break
                    self.wfile.write(chunk)
                    left -= len(chunk)

    def modified(self, tag, original):
        """False when the request's If-None-Match (or, without one, its
        If-Modified-Since) says the client already has this file."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            tags = [t.strip().removeprefix("W/") for t in match.split(",")]
            return "*" not in tags and tag not in tags
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                when = email.utils.parsedate_to_datetime(since)
            except (TypeError, ValueError, IndexError):
                return True
            if when.tzinfo is not None:
                return int(original.st_mtime) > when.timestamp()
        return True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # Many connections opened at once (a page's files, the tests' bursts)
    # wait in the queue rather than being refused.
    request_queue_size = 1024

    # A browser that leaves a page while a file is still coming closes the
    # connection: nothing to report.
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError, TimeoutError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serves the game's site folder on localhost.")
    parser.add_argument("folder")
    parser.add_argument("port", nargs="?", type=int, default=8000)
    parser.add_argument("--idle", type=float, default=float(os.environ.get("BRISKO_SERVE_IDLE", 20)),
                        help="seconds an idle connection is kept open (default 20)")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        sys.exit(f"web-serve.py: no folder {args.folder}")
    if args.idle <= 0:
        sys.exit("web-serve.py: --idle takes a number of seconds above 0")

    class SiteHandler(Handler):
        root = os.path.realpath(args.folder)
        timeout = args.idle

    with Server(("127.0.0.1", args.port), SiteHandler) as server:
        print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
