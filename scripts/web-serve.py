#!/usr/bin/env python3
"""Serves a folder on localhost until it has had no request for a while.

Text, scripts and WebAssembly go out gzip-compressed to browsers that accept
it (compressed once per file version, kept in memory). A loaded page needs
nothing more from the server, so stopping when idle only affects reloads.
Usage: web-serve.py FOLDER [--port N] [--idle-minutes M]
"""
import argparse
import gzip
import http.server
import os
import sys
import threading
import time
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".png": "image/png", ".json": "application/json",
         ".css": "text/css; charset=utf-8", ".txt": "text/plain; charset=utf-8"}
COMPRESSED_TYPES = {".html", ".js", ".wasm", ".json", ".css", ".txt"}


def make_handler(folder):
    root = os.path.realpath(folder)
    cache = {}  # path -> (mtime, size, gzip bytes)
    lock = threading.Lock()

    def compressed(path, stat, data):
        key = (stat.st_mtime_ns, stat.st_size)
        with lock:
            hit = cache.get(path)
            if hit and hit[0] == key:
                return hit[1]
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        with lock:
            cache[path] = (key, packed)
        return packed

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_HEAD(self):
            self.serve(send_body=False)

        def do_GET(self):
            self.serve(send_body=True)

        def serve(self, send_body):
            name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            if name.endswith("/"):
                name += "index.html"
            path = os.path.realpath(os.path.join(root, name.lstrip("/")))
            if not path.startswith(root + os.sep) or not os.path.isfile(path):
                self.send_error(404)
                return
            extension = os.path.splitext(path)[1].lower()
            with open(path, "rb") as f:
                stat = os.fstat(f.fileno())
                body = f.read()
            encoding = None
            accepted = self.headers.get("Accept-Encoding", "")
            if extension in COMPRESSED_TYPES and "gzip" in [a.split(";")[0].strip() for a in accepted.split(",")]:
                body = compressed(path, stat, body)
                encoding = "gzip"
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            if extension in COMPRESSED_TYPES:
                self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")  # a rebuild shows at the next reload
            self.end_headers()
            if send_body:
                self.wfile.write(body)

        def log_message(self, format, *args):
            pass  # quiet: the page's own console tells more

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--idle-minutes", type=float, default=10)
    args = parser.parse_args()

    handler = make_handler(args.folder)
    last_request = time.monotonic()

    class Server(http.server.ThreadingHTTPServer):
        def finish_request(self, request, client_address):
            nonlocal last_request
            last_request = time.monotonic()
            super().finish_request(request, client_address)

    try:
        server = Server(("127.0.0.1", args.port), handler)
    except OSError:
        server = Server(("127.0.0.1", 0), handler)  # the port is taken: any free one
    port = server.server_address[1]
    print(f"Vicinoscope is served at http://localhost:{port}/ "
          f"(stops after {args.idle_minutes:g} minutes without a request, or with Ctrl-C)", flush=True)
    server.timeout = 1
    try:
        while time.monotonic() - last_request < args.idle_minutes * 60:
            server.handle_request()
    except KeyboardInterrupt:
        pass
    server.server_close()
    print("Server stopped.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
