#!/usr/bin/env bash
# The browser edition's test (CTest "web_browser", so scripts/test.sh runs it): builds
# the site (scripts/web-build.sh), then runs tests/web/browser/web_page_test.py
# in headless Chromium, against quorvel-batch ($QUORVEL_BATCH, by default
# build/quorvel-batch). Exit status 77, a skip, only where emscripten or
# Chromium is not installed. QUORVEL_WEB_SHOTS=DIR keeps screenshots there.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${QUORVEL_BATCH:-$root/build/quorvel-batch}
if ! command -v "${QUORVEL_CHROMIUM:-chromium}" >/dev/null; then
  echo "web test skipped: Chromium is not installed (bash scripts/setup.sh installs it)"
  exit 77
fi
log=$(mktemp)
bash "$root/scripts/web-build.sh" >"$log" 2>&1
code=$?
[ $code -eq 0 ] || cat "$log"
tail -n 1 "$log"
rm -f "$log"
if [ $code -eq 3 ]; then
  echo "web test skipped: emscripten is not installed (bash scripts/setup.sh installs it)"
  exit 77
fi
[ $code -eq 0 ] || exit $code
shots=()
[ -n "${QUORVEL_WEB_SHOTS:-}" ] && shots=(--shots "$QUORVEL_WEB_SHOTS")
exec python3 "$root/tests/web/browser/web_page_test.py" --site "$root/build-web/site" --batch "$batch" "${shots[@]}"
