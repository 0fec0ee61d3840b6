#!/usr/bin/env python3
"""Serves the browser build as plain static files.

    tools/web/serve.py [--dir build/web] [--port 8080] [--lan]

By default only this machine can open it (127.0.0.1); --lan listens on every address, so that a
phone on the same network can play, and prints the addresses to open there.

A file with a compressed copy beside it (NAME.br, NAME.gz, written by `make web`) goes out as
that copy to a browser that takes its encoding, with Content-Encoding and Vary. Every answer
asks the browser to check the file again before using a copy it kept (Cache-Control: no-cache,
answered with 304 while the file is unchanged), so that a rebuilt game is what the next start
gets: the service worker keeps the build for play offline, and checks sw.js at every start.
"""
import argparse
import email.utils
import functools
import http.server
import os
import socket
import sys
import threading

PAGE = "teeter.html"


# The compressed copies by the preference this server gives them, with their encodings.
ENCODINGS = [(".br", "br"), (".gz", "gzip")]


class Counter:
    """The bytes the server wrote (head and body), in all and by path, until reset."""

    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        with self.lock:
            self.total, self.by_path = 0, {}

    def add(self, path, count):
        with self.lock:
            self.total += count
            self.by_path[path] = self.by_path.get(path, 0) + count


class CountingWriter:
    def __init__(self, stream, counter, path):
        self.stream, self.counter, self.path = stream, counter, path

    def write(self, data):
        self.counter.add(self.path, len(data))
        return self.stream.write(data)

    def __getattr__(self, name):
        return getattr(self.stream, name)


def accepted(header):
    """The encodings an Accept-Encoding header takes (those with a quality above 0)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            taken.add(name.lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript; charset=utf-8",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json; charset=utf-8",
        ".ttf": "font/ttf",
        ".ico": "image/x-icon",
        ".png": "image/png",
    }
    counter = None

    def setup(self):
        super().setup()
        if self.counter is not None:
            self.wfile = CountingWriter(self.wfile, self.counter, "?")

    def do_GET(self):
        if self.path == "/" or self.path.startswith("/?"):
            self.path = "/" + PAGE + self.path[1:]
        if isinstance(self.wfile, CountingWriter):
            self.wfile.path = self.path.split("?")[0]
        super().do_GET()

    def send_head(self):
        """The file itself, or its compressed copy for a browser that takes it."""
        path = self.translate_path(self.path)
        if os.path.isdir(path) or not os.path.isfile(path):
            return super().send_head()
        taken = accepted(self.headers.get("Accept-Encoding"))
        chosen, encoding = path, None
        for suffix, name in ENCODINGS:
            if name in taken and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                chosen, encoding = path + suffix, name
                break
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            modified = os.fstat(f.fileno()).st_mtime if encoding is None else os.path.getmtime(path)
            since = self.headers.get("If-Modified-Since")
            if since and not self.headers.get("If-None-Match"):
                try:
                    if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                        self.send_response(304)
                        self.send_common_headers(modified)
                        self.end_headers()
                        f.close()
                        return None
                except (TypeError, ValueError, IndexError, OverflowError):
                    pass
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_common_headers(modified)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def send_common_headers(self, modified):
        self.send_header("Last-Modified", self.date_time_string(int(modified)))
        # The same address answers differently by the browser's encodings.
        self.send_header("Vary", "Accept-Encoding")

    def end_headers(self):
        # Kept copies are checked first (304 while unchanged): a rebuilt game is what the next
        # start gets.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("TEETER_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def make_server(folder, host, port, counter=None):
    """A threaded server for `folder` on host:port (port 0: any free port); with a Counter, it
    counts the bytes it writes."""
    handler = functools.partial(type("CountingHandler", (Handler,), {"counter": counter}), directory=folder)
    return http.server.ThreadingHTTPServer((host, port), handler)


def lan_addresses():
    """This machine's addresses on the local network, as far as it can tell without a lookup."""
    found = set()
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        # No packet is sent: connecting a UDP socket only picks the outgoing interface.
        probe.connect(("10.255.255.255", 1))
        found.add(probe.getsockname()[0])
    except OSError:
        pass
    finally:
        probe.close()
    return sorted(a for a in found if not a.startswith("127."))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Serves the browser build of Teeter.")
    parser.add_argument("--dir", default=os.path.join(root, "build", "web"), help="the built page's folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="listen on the local network too")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, PAGE)):
        sys.exit(f"serve: no {PAGE} in {args.dir}; build it with `make web` first")
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    server = make_server(args.dir, host, args.port)
    port = server.server_address[1]
    print(f"Teeter: http://127.0.0.1:{port}/")
    if args.lan:
        for address in lan_addresses():
            print(f"  on the local network: http://{address}:{port}/")
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
