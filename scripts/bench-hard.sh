#!/usr/bin/env bash
# The minimal DNF on the hard families (10 s limit per function) and, when the
# ILP solver cbc is installed, cbc on the same cover problems beside it: cbc
# proves only the minimum size, ours also settles the tie-break. Prints per
# family the total (ours: the Time column), median and largest time and how
# many hit the limit. cbc's times are wall times of a whole run of the
# program, start-up and reading the problem included (tens of milliseconds);
# own_total_ms adds up the solve times cbc reports itself (a stopped run
# counts as the limit). cbc runs on one thread; ours runs the tie-break's
# lookahead on a second one where the machine has two cores or more.
#   bench-hard.sh          the 10-input families
#   bench-hard.sh wide     the structured 12-16-input and random 12-input ones
#   bench-hard.sh cancel   how long searches take to answer Cancel (no cbc)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-hard}
limit=10
build="$root/build-bench-hard"  # its own: it builds without Qt
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF \
  -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_mindnf_hard mindnf_cover_lp >/dev/null

if [ "$which" = cancel ]; then
  exec "$build/bench_mindnf_hard" --benchmark_filter=BM_CancelLatency --benchmark_counters_tabular=true
fi
if [ "$which" = wide ]; then filter='BM_Hard/(structured|threshold1[2-6]|random1[2-6])'; else filter='BM_Hard/[a-z]+10|BM_Hard/adder5'; fi
echo "== ours (exact minimal DNF with its tie-break), ${limit} s limit per function"
"$build/bench_mindnf_hard" --benchmark_filter="$filter" --benchmark_counters_tabular=true

if ! command -v cbc >/dev/null; then
  echo "== cbc not installed: no ILP column"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$which" = wide ]; then "$build/mindnf_cover_lp" "$work" wide; else "$build/mindnf_cover_lp" "$work"; fi
echo "== cbc, minimum size only, ${limit} s limit per function"
printf '%-22s %9s %10s %10s %10s %8s %13s\n' family functions total_ms median_ms max_ms stopped own_total_ms
for dir in "$work"/*/; do
  family=$(basename "$dir")
  times=()
  stopped=0
  own=0
  for lp in "$dir"*.lp; do
    start=$(date +%s%N)
    if timeout "$limit" cbc "$lp" -threads 1 -solve >"$work/out" 2>&1; then
      # "Total time (CPU seconds): 0.03 (Wallclock seconds): 0.04"
      seconds=$(sed -n 's/.*Wallclock seconds): *\([0-9.]*\).*/\1/p' "$work/out" | tail -n 1)
      own=$((own + $(awk -v s="${seconds:-0}" 'BEGIN { printf "%d", s * 1000 + 0.5 }')))
    else
      stopped=$((stopped + 1))
      own=$((own + limit * 1000))
    fi
    times+=($(( ($(date +%s%N) - start) / 1000000 )))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  count=${#sorted[@]}
  total=0
  for t in "${times[@]}"; do total=$((total + t)); done
  printf '%-22s %9d %10d %10d %10d %8d %13d\n' "$family" "$count" "$total" "${sorted[$((count / 2))]}" \
    "${sorted[$((count - 1))]}" "$stopped" "$own"
done
