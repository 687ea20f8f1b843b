#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack and checks it: the file
# list, the control fields and dependencies, the desktop entry, the AppStream
# metainfo, the work-file type, the man pages, --version of both programs, and
# the folders the window chooses when its program folder is read-only.
#
#   bash tests/package/package_test.sh BUILD_DIR VERSION
#
# Exit status 0 when every check passed, 1 when one failed, 77 (skipped) where
# dpkg-deb or dpkg-shlibdeps is missing.
set -uo pipefail
build=${1:?build folder}
version=${2:?version}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing, so no Debian package can be built here (scripts/setup.sh installs dpkg-dev)"
    exit 77
  fi
done

fail=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}
has_line() { grep -qxF -- "$2" "$1"; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# The package, built from this build tree.
if ! (cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "FAIL cpack -G DEB"
  exit 1
fi
deb=$(ls "$work"/pkg/quorvel_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL no quorvel_${version}_*.deb made"; ls "$work/pkg"; exit 1; }
echo "package: $(basename "$deb")"

# Control fields: the Qt 6 runtime from dpkg-shlibdeps, the font named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
check "package name" test "$(dpkg-deb -f "$deb" Package)" = quorvel
check "package version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' >"$work/depends"
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6 fonts-dejavu-core; do
  check "depends on $dep" has_line "$work/depends" "$dep"
done

# The file list: exactly these files, built from the source folders.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/files"
{
  printf '%s\n' ./usr/bin/quorvel ./usr/bin/quorvel-batch \
    ./usr/share/applications/quorvel.desktop \
    ./usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml \
    ./usr/share/mime/packages/quorvel.xml \
    ./usr/share/icons/hicolor/scalable/apps/quorvel.svg \
    ./usr/share/man/man1/quorvel.1.gz ./usr/share/man/man1/quorvel-batch.1.gz
  for size in 16 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png"; done
  for f in "$source_dir"/help/*; do echo "./usr/share/quorvel/help/$(basename "$f")"; done
  for f in "$source_dir"/examples/*; do echo "./usr/share/quorvel/examples/$(basename "$f")"; done
} | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/files"; then
  echo "FAIL file list (- expected, + in the package)"
  fail=1
else
  echo "ok   file list ($(wc -l <"$work/files") files)"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"

# Desktop entry and AppStream metainfo, by their own validators.
desktop="$root/usr/share/applications/quorvel.desktop"
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate" desktop-file-validate "$desktop"
else
  echo "FAIL desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)"; fail=1
fi
check "desktop entry: categories Education and Science" grep -qE '^Categories=(.*;)?Education;(.*;)?Science;' "$desktop"
check "desktop entry: opens work files" has_line "$desktop" "MimeType=application/x-quorvel-work;"
check "desktop entry: takes a file" has_line "$desktop" "Exec=quorvel %f"
metainfo="$root/usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml"
if command -v appstreamcli >/dev/null; then
  check "appstreamcli validate" appstreamcli validate --no-net "$metainfo"
else
  echo "FAIL appstreamcli is missing (scripts/setup.sh installs appstream)"; fail=1
fi
check "metainfo names release $version" grep -q "<release version=\"$version\"" "$metainfo"

# The work-file type, through the shared-mime-info compiler.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages"
  cp "$root/usr/share/mime/packages/quorvel.xml" "$work/mime/packages/"
  check "update-mime-database takes the type" update-mime-database "$work/mime" >/dev/null 2>&1
  check "*.lwk is application/x-quorvel-work" grep -qE '^[0-9]+:application/x-quorvel-work:\*\.lwk$' "$work/mime/globs2"
else
  echo "note: update-mime-database is missing; the work-file type was not compiled"
fi
for page in quorvel.1 quorvel-batch.1; do
  check "man page $page" gzip -t "$root/usr/share/man/man1/$page.gz"
done

# Both programs tell their version without a display.
check "quorvel --version" test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quorvel" --version)" = "quorvel $version"
check "quorvel-batch --version" test "$("$root/usr/bin/quorvel-batch" --version)" = "quorvel-batch $version"
check "quorvel --help" grep -q '^usage: quorvel ' <("$root/usr/bin/quorvel" --help)

# The window in a read-only program folder. Its temp/ and works/ are there but
# cannot be written, so it must keep them in the user's data folder, seed works/
# with the examples, and run the work file named at start. Root writes anywhere,
# so as root the program runs as the user nobody.
mkdir -p "$root/usr/bin/temp" "$root/usr/bin/works" "$work/home"
chmod -R a-w "$root"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    chown nobody "$work/home"
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  else
    echo "SKIPPED: running as root without setpriv or the user nobody, the read-only folder cannot be tried"
    exit 77
  fi
fi
data="$work/home/.local/share/Quorvel"
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/quorvel" "$root/usr/share/quorvel/examples/intro.lwk" >"$work/window.log" 2>&1 &
pid=$!
# The window runs until closed; wait until its command log holds the whole example.
example="$source_dir/examples/intro.lwk"
for _ in $(seq 1 600); do
  cmp -s "$example" "$data/temp/tempwork.lwk" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
check "the window is still running" kill -0 "$pid"
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
check "page in the user's data folder" test -s "$data/temp/page001.html"
check "the work file named at start ran" cmp -s "$example" "$data/temp/tempwork.lwk"
check "works/ made with the examples" cmp -s "$example" "$data/works/intro.lwk"
check "nothing written in the program folder" test -z "$(find "$root/usr/bin/temp" "$root/usr/bin/works" -mindepth 1)"
[ $fail -eq 0 ] || { echo "--- window output"; cat "$work/window.log"; }

exit $fail
