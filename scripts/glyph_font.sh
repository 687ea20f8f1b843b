#!/usr/bin/env bash
# Writes src/output/glyph/dejavu_sans_8.cpp, the glyph table with which the
# browser's picture surface draws as the Qt surface does, from the Qt surface
# itself (DejaVu Sans of fonts-dejavu-core). Run it after a change of the Qt
# surface's font; the Qt tests fail while the committed table and Qt differ.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j2 --target quorvel-glyph-font >/dev/null
out="$root/src/output/glyph/dejavu_sans_8.cpp"
QT_QPA_PLATFORM=offscreen "$build/quorvel-glyph-font" >"$out.new"
mv "$out.new" "$out"
echo "wrote $out"
