#!/usr/bin/env bash
# Installs the Debian package in a fresh Debian 12 root and checks it as a
# normal user there: the headless runner runs an example, the window starts on
# the offscreen platform and writes its page under the user's data folder, and
# a .lwk file's type resolves to Quorvel.
#
#   sudo bash scripts/check-package-root.sh [PACKAGE.deb] [ROOT]
#
# PACKAGE defaults to build-package/quorvel_*.deb (scripts/package.sh makes it);
# ROOT defaults to /var/tmp/quorvel-root. A ROOT without Debian in it is made
# with debootstrap (minbase, bookworm, http://deb.debian.org/debian); an
# existing one is reused. Every mount made here is undone on exit.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$here"/build-package/quorvel_*.deb 2>/dev/null | tail -n 1)}
target=${2:-/var/tmp/quorvel-root}
mirror=http://deb.debian.org/debian
user=student

[ "$(id -u)" -eq 0 ] || { echo "check-package-root: run as root (chroot and mounts)" >&2; exit 2; }
[ -n "$deb" ] && [ -f "$deb" ] || { echo "check-package-root: no package; run scripts/package.sh first" >&2; exit 2; }

if [ ! -f "$target/etc/debian_version" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
  echo "== debootstrap bookworm into $target"
  debootstrap --variant=minbase bookworm "$target" "$mirror"
fi

mounted=()
cleanup() {
  for ((i=${#mounted[@]}-1; i>=0; i--)); do umount "${mounted[i]}" || umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
  mountpoint -q "$target/$fs" && continue
  case $fs in
    proc) mount -t proc proc "$target/proc" ;;
    sys) mount -t sysfs sys "$target/sys" ;;
    dev | dev/pts) mount --bind "/$fs" "$target/$fs" ;;
  esac
  mounted+=("$target/$fs")
done
cp /etc/resolv.conf "$target/etc/resolv.conf"
in_root() { chroot "$target" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
as_user() {
  chroot "$target" /usr/sbin/runuser -u "$user" -- /usr/bin/env -i PATH=/usr/bin:/bin HOME="/home/$user" \
    USER="$user" LANG=C.UTF-8 "$@"
}

echo "== install $(basename "$deb") with apt, and the desktop's file-type tools"
cp "$deb" "$target/tmp/"
in_root apt-get update -qq
in_root apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
in_root apt-get install -y -qq --no-install-recommends xdg-utils shared-mime-info desktop-file-utils \
  libfile-mimeinfo-perl >/dev/null
in_root dpkg -s quorvel | grep -E '^(Status|Version|Depends):'
in_root sh -c "id $user >/dev/null 2>&1 || useradd -m -s /bin/sh $user"

fail=0
check() {  # check DESCRIPTION COMMAND...: runs the command, reports and counts a failure
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

echo "== as $user: the headless runner"
as_user sh -c 'cd && rm -rf quorvel-out && quorvel-batch /usr/share/quorvel/examples/intro.lwk > run.txt; echo "exit $?"'
as_user sh -c 'cd && head -n 5 run.txt && ls quorvel-out'
check "quorvel-batch wrote its page in ~/quorvel-out" test -s "$target/home/$user/quorvel-out/page001.html"
check "quorvel-batch --version" as_user quorvel-batch --version

echo "== as $user: the window on the offscreen platform (quit after 8 s)"
data="$target/home/$user/.local/share/Quorvel"
rm -rf "$data"
set +e
as_user env QT_QPA_PLATFORM=offscreen timeout 8 quorvel /usr/share/quorvel/examples/intro.lwk
status=$?
set -e
echo "quorvel ended with $status (124: stopped by the timeout while running)"
check "the window ran until stopped" test "$status" -eq 124
as_user sh -c 'cd ~/.local/share/Quorvel && find . -type f | sort'
check "page in the user's data folder" test -s "$data/temp/page001.html"
check "the example's commands ran at start" grep -q 'carnau' "$data/temp/tempwork.lwk"
check "works/ holds the examples" test -f "$data/works/intro.lwk"
check "nothing written beside the program" test ! -e "$target/usr/bin/temp" -a ! -e "$target/usr/bin/works"
check "the help page is installed" test -s "$target/usr/share/quorvel/help/help.html"

echo "== as $user: the type of a work file"
as_user sh -c 'cd && cp /usr/share/quorvel/examples/intro.lwk lab1.lwk'
type=$(as_user xdg-mime query filetype "/home/$user/lab1.lwk")
app=$(as_user xdg-mime query default application/x-quorvel-work)
echo "xdg-mime query filetype lab1.lwk: $type"
echo "xdg-mime query default application/x-quorvel-work: $app"
check "a .lwk file is a Quorvel work file" test "$type" = application/x-quorvel-work
check "Quorvel opens it" test "$app" = quorvel.desktop

[ $fail -eq 0 ] && echo "== all checks passed" || echo "== some checks failed"
exit $fail
