#!/usr/bin/env bash
# Installs the Debian packages that Quorvel needs to build, test and run, when
# they are missing. Uses sudo when not root.
set -euo pipefail
# dpkg-dev, desktop-file-utils and appstream build and check the Debian package;
# clang and its runtime (libFuzzer, the sanitizers) build the fuzz targets.
# coinor-libclp-dev (found through pkg-config) solves the minimal forms' linear
# relaxations; its pkg-config file links -lbz2 -lz -llapack -lblas, and of those
# only zlib's development files are not among its own dependencies.
# file is what CPack's shared-library dependency scan runs on the executables.
# chromium (headless) is the real browser the browser tests show the pages in.
# emscripten (with its system libraries ready built, node and python3) compiles
# the browser edition to WebAssembly (scripts/web.sh, the web test).
# time (GNU time) gives scripts/bench-statements.sh the peak memory of a run.
# texlive-luatex and texlive-latex-base give lualatex, which the test of the
# runner's --latex compiles each example's document with (pdflatex with its
# Cyrillic fonts would need texlive-lang-cyrillic besides: not installed here).
# python3 runs the test of short tasks through the runner's program (tests/cli/short_tasks_test.py).
packages=(python3 g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-dejavu-core
          coinor-libclp-dev zlib1g-dev libbz2-dev liblapack-dev libblas-dev
          dpkg-dev file desktop-file-utils appstream clang libclang-rt-14-dev chromium time emscripten
          texlive-latex-base texlive-luatex)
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
