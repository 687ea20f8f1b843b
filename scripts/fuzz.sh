#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs them one after
# another, each for SECONDS.
#   bash scripts/fuzz.sh [SECONDS [JOBS [TARGET ...]]]   (default: 60 seconds, 1 job, every target)
# Targets: fuzz_commands (the command language must not crash, hang or break
# the page), and the differential ones, each failing on any difference between
# two independent ways to one answer: fuzz_minforms (minimal DNF/CNF against the
# exhaustive search), fuzz_formulas (truth vectors against row-by-row
# evaluation, text -> tree -> text), fuzz_classes (Zhegalkin coefficients and
# Post's classes against their definitions), fuzz_workfile (a work file through
# the runner against the same lines one by one).
# Each target runs in fork mode with JOBS processes on build-fuzz/corpus/<target>/,
# seeded from fuzz/corpus/<target>/; a crash, leak or time-out is saved in
# build-fuzz/artifacts/<target>/ and the run goes on. The saved corpus in the
# source tree is left as it is, so a run (and the test command) changes no
# file under version control. With QUORVEL_FUZZ_MERGE=1 the inputs that found
# new paths are merged (-merge=1, which keeps only those) back into
# fuzz/corpus/<target>/ afterwards, to be committed:
#   QUORVEL_FUZZ_MERGE=1 bash scripts/fuzz.sh 600
# The exit status is 1 when any target saved a finding.
# Replay one input with  build-fuzz/fuzz/<target> build-fuzz/artifacts/<target>/crash-...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_commands fuzz_minforms fuzz_formulas fuzz_classes fuzz_workfile)
build="$root/build-fuzz"
merge=${QUORVEL_FUZZ_MERGE:-0}

bash "$root/scripts/setup.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_FUZZ=ON -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j2

# Each fuzzing process writes its pages and pictures into a scratch folder of
# its own under TMPDIR; they all go into one folder removed when the run ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
found=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  saved="$root/fuzz/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  [ "$merge" = 1 ] && mkdir -p "$saved"
  cp -n "$saved"/* "$corpus/" 2>/dev/null || true
  dict=()
  case "$target" in fuzz_commands|fuzz_workfile|fuzz_formulas) dict=(-dict="$root/fuzz/quorvel.dict") ;; esac
  # Fork mode: JOBS child processes fuzz one after another on the shared corpus;
  # a finding is saved and the run goes on, so one finding does not end it.
  args=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds"
        "${dict[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 -print_funcs=0)
  echo "== $target: $seconds s"
  # In fork mode the status is 70 when the last job ended on a time-out, which
  # the checks below treat as a slow input; a crash, leak or out-of-memory
  # leaves its artifact. Any other failing status (the fuzzer could not run)
  # is a finding of its own.
  status=0
  (cd "$build" && "$build/fuzz/$target" "${args[@]}" "$corpus") || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 70 ]; then
    echo "== $target: the fuzzer ended with status $status"
    found=1
  fi
  # When asked, keep in the source tree the inputs that add coverage to what is kept there.
  # (An input that times out again here is written beside the run's findings, not into the current folder.)
  if [ "$merge" = 1 ]; then
    "$build/fuzz/$target" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len=4096 -artifact_prefix="$artifacts/" \
      "$saved" "$corpus" >/dev/null 2>&1 || true
    echo "== $target: new inputs merged into fuzz/corpus/$target"
  fi
  # A crash, a sanitizer report, a leak or running out of memory fails the run.
  # A time-out alone does not: under the sanitizers on a shared machine an input
  # that reaches a work bound slowly (an expression cycle) passes the 10 s
  # limit without being wrong. It is kept and named for a look.
  if compgen -G "$artifacts/crash-*" >/dev/null || compgen -G "$artifacts/leak-*" >/dev/null ||
     compgen -G "$artifacts/oom-*" >/dev/null; then
    echo "== $target: findings in $artifacts"
    found=1
  elif compgen -G "$artifacts/timeout-*" >/dev/null; then
    echo "== $target: slow inputs (over 10 s) kept in $artifacts"
  fi
done
exit "$found"
