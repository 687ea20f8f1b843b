#!/usr/bin/env bash
# Builds the browser edition into build-web/: the core compiled to WebAssembly
# with Debian's emscripten (build-web/cmake/), then the static site
# (build-web/site/): the page and its scripts from web/, the module, the
# examples course, the manual, and a service worker that keeps every file of
# this build for offline use. Exit status 3 when emscripten is not installed
# (scripts/setup.sh installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
jobs=$(nproc 2>/dev/null || echo 2)
if ! command -v emcmake >/dev/null || ! command -v em++ >/dev/null; then
  echo "web-build: emscripten is not installed (bash scripts/setup.sh installs Debian's package)" >&2
  exit 3
fi
# Debian's emscripten runs its JavaScript tools with node and Debian's node
# modules (acorn); a node from elsewhere does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian ships emscripten's system libraries ready built (its cache in
# /usr/share/emscripten/cache, frozen); this build needs no other.
mkdir -p "$out"
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF \
  -DQUORVEL_WITH_CLP=OFF -DQUORVEL_WITH_THREADS=OFF >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out/cmake" -j"$jobs" --target quorvel-web

# The site, made aside and then put in place whole.
site="$out/site"
next="$out/site.next"
rm -rf "$next"
mkdir -p "$next/examples" "$next/help"
cp "$root"/web/*.html "$root"/web/*.css "$root"/web/*.js "$next/"
rm -f "$next/sw.js"
cp "$out/cmake/quorvel-core.js" "$out/cmake/quorvel-core.wasm" "$root/packaging/icons/quorvel.svg" "$next/"
cp "$root"/examples/*.lwk "$next/examples/"
cp "$root"/help/*.html "$root"/help/*.png "$next/help/"
python3 "$root/scripts/web_site.py" "$root/web/sw.js" "$next"
rm -rf "$site"
mv "$next" "$site"
wasm="$site/quorvel-core.wasm"
echo "web-build: the site is in $site ($(du -sk "$site" | cut -f1) KiB; quorvel-core.wasm $(wc -c <"$wasm") bytes," \
  "$(gzip -9 -c "$wasm" | wc -c) compressed)"
