#!/usr/bin/env bash
# How long a short task's budget of work lasts (bench/short_task_budget.cpp):
# random functions of 6 to 10 inputs minimised without long tasks; per input
# count the median and largest time of the searches refused at the budget.
# Its own build folder, without Qt. Run it on a quiet machine for the figures
# of the budget's note in src/analyses/min_forms.h.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench-short"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF \
  -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target short_task_budget >/dev/null
exec "$build/short_task_budget" --benchmark_counters_tabular=true "$@"
