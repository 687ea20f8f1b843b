#!/usr/bin/env bash
# Installs the Debian packages that Quorvel needs to build, test and run, when
# they are missing. Uses sudo when not root.
set -euo pipefail
# dpkg-dev, desktop-file-utils and appstream build and check the Debian package;
# clang and its runtime (libFuzzer, the sanitizers) build the fuzz targets.
# coinor-libclp-dev (found through pkg-config) solves the minimal forms' linear
# relaxations.
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-dejavu-core
          coinor-libclp-dev dpkg-dev desktop-file-utils appstream clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
