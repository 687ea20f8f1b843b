#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the whole project in
# build/, then the core once more under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, then every fuzz target for a
# bounded time (QUORVEL_FUZZ_SECONDS, default 60 s each) on its saved corpus
# plus new inputs, in build-fuzz/ (scripts/fuzz.sh). A finding fails the run.
# Everything it writes lies in the build folders: the source tree stays as it
# was (the fuzz corpus grows only with QUORVEL_FUZZ_MERGE=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
# Each stage's wall time goes to standard error, so a slow stage shows in CI's log.
stage_start=$SECONDS
stage_done() { echo "test.sh: $1 took $((SECONDS - stage_start)) s" >&2; stage_start=$SECONDS; }
bash "$root/scripts/build.sh"
stage_done "set-up and build"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")
stage_done "tests"

# The sanitizer stage solves the minimal forms' relaxations with the dense
# simplex, build/ with CLP: both back ends pass the same tests.
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WITH_QT=OFF \
      -DQUORVEL_SANITIZE=ON -DQUORVEL_WITH_CLP=OFF >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
stage_done "sanitizer build"
(cd "$root/build-sanitize" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"$jobs")
stage_done "sanitizer tests"

bash "$root/scripts/fuzz.sh" "${QUORVEL_FUZZ_SECONDS:-60}" 1
stage_done "fuzzing"
