#!/usr/bin/env bash
# The browser edition: installs what is missing, builds it into build-web/
# (scripts/web-build.sh) and serves build-web/site on this machine at
# http://127.0.0.1:$QUORVEL_WEB_PORT/ (default 8080) until stopped (Ctrl+C).
# Any static file server will do as well; the page then runs wholly in the
# browser and keeps working offline once loaded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${QUORVEL_WEB_PORT:-8080}
bash "$root/scripts/setup.sh"
bash "$root/scripts/web-build.sh"
echo "Quorvel in the browser: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web/site" "$port"
