#!/usr/bin/env bash
# Builds Quorvel in Release in build-package/ and makes the Debian package
# build-package/quorvel_<version>_<arch>.deb with CPack. Install it with
#   sudo apt install ./build-package/quorvel_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-package"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF "$@" >/dev/null
cmake --build "$out" -j"$jobs"
(cd "$out" && cpack -G DEB -B "$out")
ls "$out"/quorvel_*.deb
