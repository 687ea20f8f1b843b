#!/usr/bin/env bash
# The WebAssembly core beside the native one on the minimal-form families
# (bench/web/mindnf_family_times.cpp, a limit per function): natively as the
# desktop builds it (CLP, the lookahead's second thread) and as the browser
# builds it (the dense simplex, one thread), then in WebAssembly under node,
# as the page's module (Asyncify) and without Asyncify. Prints each run's
# table, then per build the total time of the functions that every build
# finished within the limit, its ratio to the native build of the same
# configuration (and the median of the functions' ratios), and whether all
# builds found the same forms.
#   bench-web.sh [hard|wide] [LIMIT_SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-hard}
limit=${2:-10}
bash "$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-bench-web"
mkdir -p "$out"
native() {  # folder, then cmake options
  local dir="$out/$1"; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF "$@" >/dev/null
  cmake --build "$dir" -j"$jobs" --target mindnf_family_times >/dev/null
}
native desktop -DQUORVEL_WITH_CLP=ON -DQUORVEL_WITH_THREADS=ON
native single -DQUORVEL_WITH_CLP=OFF -DQUORVEL_WITH_THREADS=OFF
bash "$root/scripts/web-build.sh" >/dev/null
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"  # Debian's emscripten's node modules (see web-build.sh)
cmake --build "$root/build-web/cmake" -j"$jobs" --target mindnf_family_times_plain mindnf_family_times_asyncify >/dev/null

runs=(desktop single wasm-asyncify wasm-plain)
for run in "${runs[@]}"; do
  echo "== $run"
  case $run in
    desktop|single) "$out/$run/mindnf_family_times" "$which" "$limit" 2>"$out/$run.functions" | tee "$out/$run.txt" ;;
    wasm-*) node "$root/build-web/cmake/mindnf_family_times_${run#wasm-}.js" "$which" "$limit" \
              2>"$out/$run.functions" | tee "$out/$run.txt" ;;
  esac
done
python3 - "$out" "${runs[@]}" <<'PY'
import statistics
import sys
out, runs = sys.argv[1], sys.argv[2:]
times, texts = {}, {}
for run in runs:
    for line in open(f"{out}/{run}.functions"):
        family, name, ms, state, digest = line.split()
        key = family + "/" + name
        times.setdefault(key, {})[run] = float(ms) if state == "ok" else None
        texts.setdefault(key, {})[run] = digest
finished = [k for k, t in times.items() if len(t) == len(runs) and all(v is not None for v in t.values())]
print(f"== {len(finished)} of {len(times)} functions finished in every build")
for run in runs:
    base = "desktop" if run == "desktop" else "single"
    total = sum(times[k][run] for k in finished)
    ratios = [times[k][run] / times[k][base] for k in finished if times[k][base] > 0.05]
    print(f"{run:15s} total {total:9.0f} ms   ratio to {base}: {total / max(sum(times[k][base] for k in finished), 1e-9):.2f}"
          f"   median of the functions' ratios: {statistics.median(ratios):.2f}")
same = all(len(set(texts[k].values())) == 1 for k in finished)
print("the same forms in every build" if same else "DIFFERENT FORMS between builds")
PY
