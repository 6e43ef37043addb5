"""Writes the page's service worker with this build's version and files.

usage: stamp_worker.py TEMPLATE OUT_DIR FILE…

The version is the first 16 hex digits of a SHA-256 over the names and
contents of the files, so any change to the page makes a new worker (and a
new cache); the same build stamps the same worker, byte for byte.
"""
import hashlib
import json
import os
import sys


def main():
    template, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    with open(template) as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    path = os.path.join(out, "sw.js")
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
