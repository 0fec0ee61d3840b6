#!/usr/bin/env python3
"""Serves the browser build as plain static files.

    tools/web/serve.py [--dir build/web] [--port 8080] [--lan]

By default only this machine can open it (127.0.0.1); --lan listens on every address, so that a
phone on the same network can play, and prints the addresses to open there.
"""
import argparse
import functools
import http.server
import os
import socket
import sys

PAGE = "teeter.html"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def do_GET(self):
        if self.path == "/favicon.ico":
            # The page has no icon file; say so without an error in the browser's log.
            self.send_response(204)
            self.end_headers()
            return
        if self.path == "/" or self.path.startswith("/?"):
            self.path = "/" + PAGE + self.path[1:]
        super().do_GET()

    def end_headers(self):
        # A rebuilt game is picked up by the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("TEETER_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def make_server(folder, host, port):
    """A threaded server for `folder` on host:port (port 0: any free port)."""
    handler = functools.partial(Handler, directory=folder)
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
