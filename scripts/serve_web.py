#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""serve_web.py FOLDER PORT: serves the browser build on 127.0.0.1, each file gzip-
compressed for a browser that accepts it (made once, when first asked for, and kept
while the file stays as it is), since Python's own server sends every byte as it is."""
import gzip
import http.server
import os
import sys

FOLDER, PORT = sys.argv[1], int(sys.argv[2])
# Already compressed, or too small to gain: sent as they are.
PLAIN = {".png", ".jpg", ".gz", ".ico"}
cache = {}  # path -> (mtime, size, compressed bytes)


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=FOLDER, **kwargs)

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if (not accepts or not os.path.isfile(path)
                or os.path.splitext(path)[1] in PLAIN):
            return super().send_head()
        st = os.stat(path)
        kept = cache.get(path)
        if not kept or kept[:2] != (st.st_mtime, st.st_size):
            with open(path, "rb") as f:
                kept = (st.st_mtime, st.st_size, gzip.compress(f.read(), 9, mtime=0))
            cache[path] = kept
        body = kept[2]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _Body(body)


class _Body:
    """What send_head returns: a file-like object do_GET copies to the client."""

    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
