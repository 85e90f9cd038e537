"""The game's file server (scripts/web-serve.py) and the site's precompressed
files (scripts/web-precompress.py), over a small site folder of their own:
what is served and what is not, bad requests, many connections at once, idle
connections, the encodings and the revalidation.

    python3 web/test/serve_test.py      (CTest runs it in the browser build)"""
import email.utils
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVE = os.path.join(ROOT, "scripts", "web-serve.py")
PRECOMPRESS = os.path.join(ROOT, "scripts", "web-precompress.py")
BROTLI = shutil.which("brotli")

PAGE = b"<!doctype html><title>Brisko</title>\n" + b"<p>Acorns and bunnies.</p>\n" * 200
WASM = b"\x00asm\x01\x00\x00\x00" + bytes(range(256)) * 64
SCRIPT = b"export const level = 1;\n" * 300
SECRET = b"not part of the site\n"


def unbrotli(data):
    return subprocess.run([BROTLI, "--decompress", "--stdout"], input=data, check=True, capture_output=True).stdout


def decoded(coding, body):
    if coding == "br":
        return unbrotli(body)
    if coding == "gzip":
        return gzip.decompress(body)
    return body


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        site = cls.site = os.path.join(cls.tmp.name, "site")
        outside = os.path.join(cls.tmp.name, "outside")
        write(os.path.join(outside, "secret.txt"), SECRET)
        write(os.path.join(outside, "secret.js.gz"), gzip.compress(SECRET))
        write(os.path.join(site, "index.html"), PAGE)
        write(os.path.join(site, "core.wasm"), WASM)
        write(os.path.join(site, "main.mjs"), SCRIPT)
        write(os.path.join(site, "look.css"), b"body { margin: 0 }\n" * 50)
        write(os.path.join(site, "tiny.js"), b"1")
        write(os.path.join(site, "title.jpg"), os.urandom(3000))
        write(os.path.join(site, "sounds", "jump.wav"), b"RIFF" + bytes(4000))
        write(os.path.join(site, "sub", "page.js"), SCRIPT)
        write(os.path.join(site, "level", "index.html"), PAGE)
        write(os.path.join(site, "stale.js"), SCRIPT)
        subprocess.run([sys.executable, PRECOMPRESS, site], check=True)
        # The sibling of a file changed after the site was assembled.
        write(os.path.join(site, "stale.js"), SCRIPT + b"// changed\n")
        before = os.stat(os.path.join(site, "stale.js")).st_mtime - 60
        for suffix in (".gz", ".br"):
            if os.path.exists(os.path.join(site, "stale.js" + suffix)):
                os.utime(os.path.join(site, "stale.js" + suffix), (before, before))
        # Links out of the site, and one within it.
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "leak.txt"))
        os.symlink(outside, os.path.join(site, "leakdir"))
        write(os.path.join(site, "secret.js"), SCRIPT)
        os.symlink(os.path.join(outside, "secret.js.gz"), os.path.join(site, "secret.js.gz"))
        os.symlink("index.html", os.path.join(site, "alias.html"))

        cls.log = open(os.path.join(cls.tmp.name, "server.log"), "w+")
        cls.server = subprocess.Popen([sys.executable, SERVE, site, "0", "--idle", "1"],
                                      stdout=subprocess.PIPE, stderr=cls.log, text=True)
        line = cls.server.stdout.readline()
        cls.port = int(line.rstrip().rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.server.stdout.close()
        cls.log.seek(0)
        log = cls.log.read()
        cls.log.close()
        cls.tmp.cleanup()
        if "Traceback" in log:
            raise AssertionError("the server printed a traceback:\n" + log)

    def connect(self):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)

    def get(self, path, method="GET", **headers):
        conn = self.connect()
        try:
            conn.request(method, path, headers=headers)
            response = conn.getresponse()
            return response, response.read()
        finally:
            conn.close()

    def raw(self, request):
        """The status of the answer to a request sent byte for byte."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(request)
            answer = b""
            while chunk := s.recv(4096):
                answer += chunk
        return int(answer.split(b" ", 2)[1]) if answer.startswith(b"HTTP/1.") else answer

    def original(self, path):
        with open(os.path.join(self.site, *path.strip("/").split("/")), "rb") as f:
            return f.read()

    def test_only_files_inside_the_site_are_served(self):
        for path, status, want in [
            ("/leak.txt", 404, None),
            ("/leakdir/secret.txt", 404, None),
            ("/alias.html", 200, PAGE),
            ("/sounds/jump.wav", 200, None),
            ("/missing.js", 404, None),
        ]:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, status)
                self.assertNotIn(SECRET.strip(), body)
                if want is not None:
                    self.assertEqual(body, want)
        # A compressed sibling that leads out of the site is passed over.
        response, body = self.get("/secret.js", **{"Accept-Encoding": "gzip"})
        self.assertEqual((response.status, response.getheader("Content-Encoding")), (200, None))
        self.assertEqual(body, SCRIPT)

    def test_folders_serve_their_index_and_are_never_listed(self):
        for path, status, want in [
            ("/", 200, PAGE),
            ("/level/", 200, PAGE),
            ("/sub/", 404, None),
            ("/sub", 404, None),
            ("/leakdir/", 404, None),
        ]:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, status)
                self.assertNotIn(b"page.js", body)
                if want is not None:
                    self.assertEqual(body, want)
        # Every redirect stays on the site: "//" would name another host.
        for path, location in [("/level?at=2", "/level/?at=2"), ("/.", "/"), ("/./level", "/level/"),
                               ("//level", "/level/"), ("/.?x=1", "/?x=1")]:
            with self.subTest(path=path):
                response, _ = self.get(path)
                self.assertEqual((response.status, response.getheader("Location")), (301, location))

    def test_bad_requests_get_400_and_the_server_goes_on(self):
        for target in [b"/\x00", b"/index.html\x00.js", b"/%00", b"/index.html%00", b"/%zz", b"/%4", b"/a%",
                       b"/%C3%28", b"/%01x", b"/../etc/passwd", b"/%2e%2e/%2e%2e/etc/passwd",
                       b"/sub/..%2f..%2fetc/passwd", b"/sub/../../index.html", b"index.html", b"/level?at=\x01"]:
            with self.subTest(target=target):
                self.assertEqual(self.raw(b"GET " + target + b" HTTP/1.1\r\nHost: x\r\n\r\n"), 400)
        self.assertEqual(self.raw(b"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"), 501)
        self.assertEqual(self.raw(b"GET /a b HTTP/1.1\r\nHost: x\r\n\r\n"), 400)
        response, body = self.get("/")
        self.assertEqual((response.status, body), (200, PAGE))

    def test_a_thousand_requests_at_once_are_all_answered(self):
        threads, each = 200, 5
        start = threading.Barrier(threads)
        answered = []
        failures = []

        def client():
            start.wait()
            for _ in range(each):
                try:
                    response, body = self.get("/main.mjs")
                    if response.status == 200 and body == SCRIPT:
                        answered.append(1)
                    else:
                        failures.append(response.status)
                except OSError as e:
                    failures.append(repr(e))

        workers = [threading.Thread(target=client, daemon=True) for _ in range(threads)]
        for w in workers:
            w.start()
        deadline = time.monotonic() + 10
        for w in workers:
            w.join(max(0.0, deadline - time.monotonic()))
        self.assertEqual(failures[:5], [])
        self.assertEqual(len(answered), threads * each)

    def test_idle_connections_are_closed(self):
        for send_a_request in (True, False):
            with self.subTest(send_a_request=send_a_request):
                with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
                    answer = b""
                    if send_a_request:
                        # Kept open after the answer, as HTTP/1.1 keeps it...
                        s.sendall(b"GET /tiny.js HTTP/1.1\r\nHost: x\r\n\r\n")
                        while not answer.endswith(b"\r\n\r\n1"):
                            answer += s.recv(4096)
                    # ...and closed by the server once idle.
                    self.assertEqual(s.recv(4096), b"")

    def test_the_encoding_follows_accept_encoding(self):
        self.assertIsNotNone(BROTLI, "no brotli command: scripts/deps.sh installs it with the web packages")
        # (http.client sends "identity" where no Accept-Encoding is given.)
        cases = [
            ("", None),
            ("identity", None),
            ("gzip, deflate, br, zstd", "br"),
            ("br", "br"),
            ("*", "br"),
            ("gzip", "gzip"),
            ("GZIP", "gzip"),
            ("x-gzip", "gzip"),
            ("br;q=0, gzip", "gzip"),
            ("gzip;q=1.0, br;q=0.5", "gzip"),
            ("*;q=0, gzip", "gzip"),
            ("gzip;q=0", None),
            ("gzip; q=0, br; q=0", None),
            ("*;q=0", None),
            ("br;q=x, gzip;q=2", None),
        ]
        tags = {}
        for path, content_type in [("/index.html", "text/html; charset=utf-8"), ("/core.wasm", "application/wasm")]:
            for accept, want in cases:
                with self.subTest(path=path, accept=accept):
                    response, body = self.get(path, **{"Accept-Encoding": accept})
                    self.assertEqual(response.status, 200)
                    self.assertEqual(response.getheader("Content-Encoding"), want)
                    self.assertEqual(response.getheader("Content-Type"), content_type)
                    self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                    self.assertEqual(response.getheader("Cache-Control"), "no-cache")
                    self.assertEqual(int(response.getheader("Content-Length")), len(body))
                    self.assertEqual(decoded(want, body), self.original(path))
                    if want:
                        self.assertLess(len(body), len(self.original(path)))
                    tags.setdefault((path, want), set()).add(response.getheader("ETag"))
        # One tag for each file and encoding, different from the others.
        self.assertTrue(all(len(t) == 1 for t in tags.values()))
        self.assertEqual(len(set().union(*tags.values())), len(tags))

        # Files with no smaller copy, and a copy older than its file, are sent as they are.
        for path in ["/tiny.js", "/title.jpg", "/stale.js"]:
            with self.subTest(path=path):
                response, body = self.get(path, **{"Accept-Encoding": "gzip, br"})
                self.assertEqual(response.getheader("Content-Encoding"), None)
                self.assertEqual(body, self.original(path))

    def test_types(self):
        for path, content_type in [("/core.wasm", "application/wasm"), ("/main.mjs", "text/javascript; charset=utf-8"),
                                   ("/look.css", "text/css; charset=utf-8"), ("/title.jpg", "image/jpeg"),
                                   ("/sounds/jump.wav", "audio/wav"), ("/", "text/html; charset=utf-8")]:
            with self.subTest(path=path):
                response, _ = self.get(path, **{"Accept-Encoding": "br, gzip"})
                self.assertEqual(response.getheader("Content-Type"), content_type)

    def test_revalidation_and_head(self):
        conn = self.connect()
        try:
            def ask(method, path, **headers):
                conn.request(method, path, headers=headers)
                response = conn.getresponse()
                return response, response.read()

            gz = {"Accept-Encoding": "gzip"}
            first, body = ask("GET", "/main.mjs", **gz)
            tag, modified = first.getheader("ETag"), first.getheader("Last-Modified")
            self.assertEqual(gzip.decompress(body), SCRIPT)
            self.assertEqual(email.utils.parsedate_to_datetime(modified).timestamp(),
                             int(os.stat(os.path.join(self.site, "main.mjs")).st_mtime))
            earlier = email.utils.formatdate(os.stat(os.path.join(self.site, "main.mjs")).st_mtime - 3600, usegmt=True)
            # All on one connection: a 304 and a HEAD carry no body, so each
            # next answer is read from where the last one ended.
            for method, headers, status in [
                ("GET", {**gz, "If-None-Match": tag}, 304),
                ("GET", {**gz, "If-None-Match": f'"other", W/{tag}'}, 304),
                ("GET", {**gz, "If-None-Match": "*"}, 304),
                ("GET", {"Accept-Encoding": "br", "If-None-Match": tag}, 200),
                ("GET", {**gz, "If-None-Match": '"other"', "If-Modified-Since": modified}, 200),
                ("GET", {**gz, "If-Modified-Since": modified}, 304),
                ("GET", {**gz, "If-Modified-Since": earlier}, 200),
                ("GET", {**gz, "If-Modified-Since": "yesterday"}, 200),
                ("HEAD", gz, 200),
                ("HEAD", {**gz, "If-None-Match": tag}, 304),
            ]:
                with self.subTest(method=method, headers=headers):
                    response, body = ask(method, "/main.mjs", **headers)
                    self.assertEqual(response.status, status)
                    if status == 304 or method == "HEAD":
                        self.assertEqual(body, b"")
                    else:
                        self.assertEqual(decoded(response.getheader("Content-Encoding"), body), SCRIPT)
                    if method == "HEAD" and status == 200:
                        # The GET's own headers, with no body.
                        self.assertEqual({k: v for k, v in response.getheaders() if k != "Date"},
                                         {k: v for k, v in first.getheaders() if k != "Date"})
                    if headers.get("Accept-Encoding") == "gzip":
                        self.assertEqual(response.getheader("ETag"), tag)
            response, body = ask("GET", "/tiny.js")
            self.assertEqual(body, b"1")
        finally:
            conn.close()


class PrecompressTest(unittest.TestCase):
    def test_siblings_are_reproducible_smaller_and_decompress_to_the_originals(self):
        self.assertIsNotNone(BROTLI, "no brotli command: scripts/deps.sh installs it with the web packages")
        with tempfile.TemporaryDirectory() as tmp:
            files = {"index.html": PAGE, "core.wasm": WASM, "sub/main.mjs": SCRIPT, "tiny.js": b"1",
                     "title.jpg": PAGE, "fonts/face.woff2": PAGE, "sounds/jump.wav": b"RIFF" + bytes(4000)}
            for name, data in files.items():
                write(os.path.join(tmp, "a", name), data)
            shutil.copytree(os.path.join(tmp, "a"), os.path.join(tmp, "b"))
            subprocess.run([sys.executable, PRECOMPRESS, os.path.join(tmp, "a")], check=True)
            time.sleep(1.1)  # a gzip header with the time in it would differ now
            subprocess.run([sys.executable, PRECOMPRESS, os.path.join(tmp, "b")], check=True)
            no_brotli = os.path.join(tmp, "c")
            shutil.copytree(os.path.join(tmp, "b"), no_brotli, ignore=shutil.ignore_patterns("*.gz", "*.br"))
            subprocess.run([sys.executable, PRECOMPRESS, no_brotli], check=True, env={"PATH": ""},
                           stderr=subprocess.DEVNULL)

            for name, data in files.items():
                compressible = not name.endswith("woff2") and name != "tiny.js"
                for suffix, coding in [(".gz", "gzip"), (".br", "br")]:
                    with self.subTest(name=name, coding=coding):
                        made = os.path.join(tmp, "a", name + suffix)
                        self.assertEqual(os.path.exists(made), compressible)
                        self.assertEqual(os.path.exists(os.path.join(no_brotli, name + suffix)),
                                         compressible and coding == "gzip")
                        if compressible:
                            with open(made, "rb") as f:
                                packed = f.read()
                            with open(os.path.join(tmp, "b", name + suffix), "rb") as f:
                                self.assertEqual(f.read(), packed)
                            self.assertLess(len(packed), len(data))
                            self.assertEqual(decoded(coding, packed), data)


if __name__ == "__main__":
    unittest.main()
