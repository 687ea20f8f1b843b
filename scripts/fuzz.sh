#!/usr/bin/env bash
# Builds the command-language fuzz target with clang in build-fuzz/ and runs it.
#   bash scripts/fuzz.sh [SECONDS [JOBS]]      (default: 60 seconds, 1 job)
# JOBS fuzzing processes run side by side (libFuzzer's fork mode). The seeds
# in fuzz/corpus/ are copied into build-fuzz/corpus/, where the
# fuzzer keeps what it learns between runs; crashes, leaks and time-outs land in
# build-fuzz/artifacts/. Replay one input with
#   build-fuzz/fuzz/fuzz_commands build-fuzz/artifacts/crash-...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
build="$root/build-fuzz"

bash "$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  echo "Installing: clang libclang-rt-14-dev"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_FUZZ=ON -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_commands -j2

mkdir -p "$build/corpus" "$build/artifacts"
cp -n "$root"/fuzz/corpus/* "$build/corpus/" 2>/dev/null || true

# Fork mode: JOBS child processes fuzz one after another on the shared corpus;
# a crash, leak or time-out is saved and the run goes on, so one finding does
# not end it.
args=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
      -max_len=4096 -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds"
      -dict="$root/fuzz/quorvel.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 -print_funcs=0)
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/fuzz_commands" "${args[@]}" "$build/corpus"
