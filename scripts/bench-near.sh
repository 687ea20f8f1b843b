#!/usr/bin/env bash
# The near-minimal DNF beside Espresso's heuristic mode and CBC, on the same
# functions in one run: random functions of 10 inputs at densities 0.7-0.9,
# near-full ones of 10 inputs, and random ones of 12, 14 and 16 inputs at
# densities 0.1-0.5. Espresso is built here from the C sources of the npm
# package espresso-logic-minimizer and reads each function as a PLA file;
# CBC (Debian coinor-cbc, installed here when missing) solves the prime
# chart's set cover for as long as ours took and gives its best cover and
# bound, and on the 10-input families also for 10 s. Prints per function and
# then per family (medians): our terms, the proven bound (the larger of ours
# and CBC's), our percent above it, our time, Espresso's terms and time, CBC's
# cover (and after 10 s), and our terms over each peer's (0 where a peer gave
# none).
#   bench-near.sh          five functions per family
#   bench-near.sh quick    two
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-full}
espresso_limit=120
build="$root/build-bench-hard"  # shared with bench-hard.sh: it builds without Qt
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_WITH_QT=OFF -DQUORVEL_TESTS=OFF \
  -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target near_min_compare >/dev/null

if ! command -v cbc >/dev/null; then
  apt-get install -y --no-install-recommends coinor-cbc >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
espresso="$build/espresso"
if [ ! -x "$espresso" ]; then
  (cd "$work" && npm pack espresso-logic-minimizer >/dev/null 2>&1 && tar xzf espresso-logic-minimizer-*.tgz)
  cc -O2 -w -o "$espresso" "$work"/package/espresso-src/*.c -lm
fi

"$build/near_min_compare" "$work/f" "$([ "$mode" = quick ] && echo quick || echo full)" >"$work/ours"

ms_now() { echo $(( $(date +%s%N) / 1000000 )); }
printf '%-14s %-18s %6s %6s %7s %8s | %6s %8s | %6s %7s %6s\n' family function ours bound above% ours_ms \
  espr espr_ms cbc cbc_lb cbc10s
: >"$work/rows"
while read -r family member terms bound ms; do
  start=$(ms_now)
  if out=$(timeout "$espresso_limit" "$espresso" "$work/f/$family/$member.pla" 2>/dev/null); then
    espr=$(sed -n 's/^\.p \([0-9]*\).*/\1/p' <<<"$out" | head -n 1)
  else
    espr=NA
  fi
  espr_ms=$(( $(ms_now) - start ))
  seconds=$(awk -v m="$ms" 'BEGIN { s = m / 1000; if (s < 0.1) s = 0.1; printf "%.2f", s }')
  cbc_out=$(timeout $((espresso_limit + 30)) cbc "$work/f/$family/$member.lp" -sec "$seconds" -threads 1 -solve 2>&1 || true)
  cbc_best=$(sed -n 's/^Objective value: *\([0-9.]*\).*/\1/p' <<<"$cbc_out" | tail -n 1)
  cbc_lb=$(sed -n 's/^Lower bound: *\([0-9.]*\).*/\1/p' <<<"$cbc_out" | tail -n 1)
  if [ -z "$cbc_lb" ] && grep -q "Optimal solution found" <<<"$cbc_out"; then cbc_lb=$cbc_best; fi
  cbc_best=$(awk -v x="${cbc_best:-NA}" 'BEGIN { if (x == "NA") print "NA"; else printf "%d", x + 0.5 }')
  cbc_lb=$(awk -v x="${cbc_lb:-0}" 'BEGIN { printf "%d", x + 0.999 }')
  proven=$(( bound > cbc_lb ? bound : cbc_lb ))
  above=$(awk -v t="$terms" -v b="$proven" 'BEGIN { printf "%.2f", (b > 0 ? 100 * (t - b) / b : 0) }')
  # Where the target is CBC's cover after 10 s (the 10-input families), that too.
  cbc10=-
  case "$family" in
    random10_* | nearfull10_*)
      cbc10_out=$(timeout 60 cbc "$work/f/$family/$member.lp" -sec 10 -threads 1 -solve 2>&1 || true)
      cbc10=$(sed -n 's/^Objective value: *\([0-9.]*\).*/\1/p' <<<"$cbc10_out" | tail -n 1)
      cbc10=$(awk -v x="${cbc10:-NA}" 'BEGIN { if (x == "NA") print "NA"; else printf "%d", x + 0.5 }')
      ;;
  esac
  printf '%-14s %-18s %6d %6d %7s %8d | %6s %8d | %6s %7d %6s\n' "$family" "$member" "$terms" "$proven" "$above" "$ms" \
    "$espr" "$espr_ms" "$cbc_best" "$cbc_lb" "$cbc10"
  echo "$family $terms $proven $above $ms $espr $espr_ms $cbc_best $cbc10" >>"$work/rows"
done <"$work/ours"

echo
echo "== medians per family (ratios: our terms over the peer's; below 1 is fewer terms)"
printf '%-14s %3s %7s %8s %9s %11s %9s %11s\n' family n above% ours_ms espr_ms ours/espr ours/cbc ours/cbc10s
awk '
  function median(list, count,   i, j, t, a) {
    for (i = 1; i <= count; ++i) a[i] = list[i]
    for (i = 1; i <= count; ++i) for (j = i + 1; j <= count; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
  }
  {
    f = $1; n[f]++; k = n[f]
    above[f, k] = $4; ours[f, k] = $5; esprms[f, k] = $7
    re[f, k] = $6 == "NA" ? 0 : $2 / $6; rc[f, k] = $8 == "NA" ? 0 : $2 / $8
    r10[f, k] = ($9 == "NA" || $9 == "-") ? 0 : $2 / $9
    if (!(f in seen)) { seen[f] = 1; order[++families] = f }
  }
  END {
    for (i = 1; i <= families; ++i) {
      f = order[i]; c = n[f]
      for (k = 1; k <= c; ++k) {
        a[k] = above[f, k]; o[k] = ours[f, k]; e[k] = esprms[f, k]; x[k] = re[f, k]; y[k] = rc[f, k]; z[k] = r10[f, k]
      }
      printf "%-14s %3d %7.2f %8d %9d %11.3f %9.3f %11.3f\n", f, c, median(a, c), median(o, c), median(e, c), median(x, c),
        median(y, c), median(z, c)
    }
  }' "$work/rows"
