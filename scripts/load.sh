#!/usr/bin/env bash
# Load benchmark of the headless runner: generates a work file of N commands
# (definitions, displays, normal forms, small minimal forms, Karnaugh maps, Post
# classes, comments and erroneous commands) with a fixed seed, runs
#   quorvel-batch --out DIR FILE >/dev/null
# on it for each N, and prints the wall time, CPU time and peak resident memory,
# so that the growth with N can be read off.
#
#   bash scripts/load.sh [N ...]          (default: 25000 50000 100000)
# Environment: QUORVEL_BATCH  the runner (default build/quorvel-batch)
#              LOAD_SEED      seed of the generator (default 7)
#              LOAD_KEEP      a folder to keep the work files and pages in
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${QUORVEL_BATCH:-$root/build/quorvel-batch}
seed=${LOAD_SEED:-7}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(25000 50000 100000)

if [ ! -x "$batch" ]; then
  echo "load.sh: $batch not found; build it first (bash scripts/build.sh)" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "load.sh: GNU time (/usr/bin/time, package time) is needed" >&2
  exit 2
fi

work=${LOAD_KEEP:-$(mktemp -d)}
mkdir -p "$work"
[ -z "${LOAD_KEEP:-}" ] && trap 'rm -rf "$work"' EXIT

# Writes N command lines. The names come from fixed pools (10 functions, 10
# vectors, 10 expressions, 10 derived expressions), all defined in a prologue,
# so every later reference is valid and the name table stays small; the inputs
# a..d are never defined as names.
generate() {
  awk -v n="$1" -v seed="$seed" '
    function pick(k) { return int(rand() * k) }
    function bits(len,   s, i) { s = ""; for (i = 0; i < len; i++) s = s (rand() < 0.5 ? "0" : "1"); return s }
    function lit(   v) { v = substr("abc", pick(3) + 1, 1); return (rand() < 0.3 ? "!" v : v) }
    function formula(depth,   ops) {
      if (depth <= 0 || rand() < 0.3) return lit()
      ops = "&|+>="
      if (rand() < 0.2) return "!(" formula(depth - 1) ")"
      return "(" formula(depth - 1) substr(ops, pick(5) + 1, 1) formula(depth - 1) ")"
    }
    function emit(s) { if (count < n) { print s; count++ } }
    BEGIN {
      srand(seed); count = 0
      emit("// load test, seed " seed)
      for (i = 0; i < 10; i++) {
        emit("f" i "(a,b,c):=" formula(3) ";")
        emit("v" i ":=vec(" bits(8) ",(a,b,c));")
        emit("e" i ":=expr(" formula(2) ");")
        emit("d" i ":=sdnf(v" i ");")
      }
      while (count < n) {
        i = pick(10); j = pick(10); r = pick(100)
        if (r < 10)      emit("f" i "(a,b,c):=" formula(3) ";")
        else if (r < 16) emit("f" i "(a,b,c):=f" j "(b,c,a)&" lit() ";")
        else if (r < 22) emit("f" j "(x,y,z);")
        else if (r < 30) emit("v" i ":=vec(" bits(8) ",(a,b,c));")
        else if (r < 34) emit("v" i ":=vec(f" j "(a,b,c),(a,b,c));")
        else if (r < 37) emit("v" i ":=vec(" bits(16) ",(a,b,c,d));")
        else if (r < 41) emit("v" j ";")
        else if (r < 46) emit("e" i ":=expr(" formula(2) ");")
        else if (r < 49) emit("e" j ";")
        else if (r < 53) emit("d" i ":=sdnf(v" j ");")
        else if (r < 56) emit("d" i ":=scnf(v" j ");")
        else if (r < 60) emit("d" i ":=poly(v" j ");")
        else if (r < 66) emit("d" i ":=mindnf(v" j ");")
        else if (r < 68) emit("d" i ":=expr(e" j "&sdnf(vec(" bits(4) ",(a,b))));")
        else if (r < 73) emit("carnau(v" j ",(a),(b,c));")
        else if (r < 76) emit("carnau(f" j "(a,b,c),(a,b),(c));")
        else if (r < 81) emit("post(v" j ");")
        else if (r < 83) emit("post(vec(" bits(16) ",(a,b,c,d)));")
        else if (r < 86) emit("// comment " count)
        else if (r < 88) emit("g:=a&&b;")
        else if (r < 90) emit("unknown" j ";")
        else if (r < 92) emit("f" j "(a);")
        else if (r < 94) emit("x:=sdnf(e" j ");")
        else if (r < 96) emit("x:=a&v" j ";")
        else             emit("d" i ";")
      }
    }'
}

printf '%8s %10s %10s %12s %14s\n' commands wall_s cpu_s peak_rss_MB us_per_command
for n in "${sizes[@]}"; do
  file="$work/load$n.lwk"
  out="$work/out$n"
  generate "$n" >"$file"
  rm -rf "$out"
  stats="$work/time$n.txt"
  if ! /usr/bin/time -f "%e %U %S %M" -o "$stats" "$batch" --out "$out" "$file" >/dev/null; then
    echo "load.sh: the runner failed on $n commands" >&2
    exit 1
  fi
  read -r wall user sys rss <"$stats"
  awk -v n="$n" -v w="$wall" -v u="$user" -v s="$sys" -v r="$rss" \
    'BEGIN { printf "%8d %10.2f %10.2f %12.1f %14.1f\n", n, w, u + s, r / 1024, w * 1e6 / n }'
done
