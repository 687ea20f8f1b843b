#!/usr/bin/env python3
"""Finishes the browser edition's site (scripts/web-build.sh calls it).

    web_site.py SW_TEMPLATE SITE

Writes SITE/examples/index.json (the examples course, in course order), puts
the browser's build line on the about page, and writes SITE/sw.js from the
template with the list of the site's files and a version that is a hash of
all of them, so that any change to the site makes the browser fetch it anew.
"""
import hashlib
import json
import os
import sys


def main():
    template, site = sys.argv[1], sys.argv[2]
    examples = sorted(n for n in os.listdir(os.path.join(site, "examples")) if n.endswith(".lwk"))
    with open(os.path.join(site, "examples", "index.json"), "w", encoding="utf-8") as out:
        json.dump(examples, out)

    about = os.path.join(site, "help", "about.html")
    with open(about, encoding="utf-8") as f:
        text = f.read()
    built = "Built with Qt 6."
    if built in text:
        text = text.replace(built, "Built with Emscripten (WebAssembly) for the browser.")
        with open(about, "w", encoding="utf-8") as f:
            f.write(text)

    files, digest = [], hashlib.sha256()
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            files.append(os.path.relpath(path, site).replace(os.sep, "/"))
    files.sort()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(f.read())
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("__QUORVEL_VERSION__", digest.hexdigest()[:16])
    worker = worker.replace("__QUORVEL_FILES__", json.dumps(["./"] + files))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as out:
        out.write(worker)


if __name__ == "__main__":
    main()
