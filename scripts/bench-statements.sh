#!/usr/bin/env bash
# Times whole statements whose results are formulas of tens of thousands of
# terms, each in a run of build/quorvel-batch of its own (start-up, the
# vector's definition, the picture and the page included): wall and CPU
# seconds and the run's peak memory, from GNU time. The functions are fixed:
# a random 16-input vector (about 32,768 true rows), the 16-input constant 1
# with two-letter names (the longest perfect form, 65,536 terms), and the
# 16-input majority and exclusive or (11,440 and 32,768 terms).
#   bench-statements.sh            builds build/ first (scripts/build.sh)
#   QUORVEL_BATCH=path bench-statements.sh   times another runner
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${QUORVEL_BATCH:-}
if [ -z "$batch" ]; then
  bash "$root/scripts/build.sh" >/dev/null
  batch="$root/build/quorvel-batch"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# vector NAME INPUTS NAME_LENGTH KIND: the definition NAME:=vec(...,(...)); of
# a random (seed 42), all-ones, majority or parity vector.
vector() {
  awk -v name="$1" -v n="$2" -v len="$3" -v kind="$4" 'BEGIN {
    srand(42)
    rows = 2 ^ n
    line = name ":=vec("
    for (r = 0; r < rows; r++) {
      ones = 0
      for (x = r; x > 0; x = int(x / 2)) ones += x % 2
      if (kind == "random") bit = rand() < 0.5
      else if (kind == "ones") bit = 1
      else if (kind == "majority") bit = ones > n / 2
      else bit = ones % 2
      line = line bit
    }
    line = line ",("
    for (i = 0; i < n; i++) {
      letter = sprintf("%c", 97 + i)
      label = letter
      for (k = 1; k < len; k++) label = label letter
      line = line (i ? "," : "") label
    }
    print line "));"
  }'
}

run() {
  local title=$1 file=$2
  shift 2
  local out="$work/out"
  rm -rf "$out"
  if ! /usr/bin/time -f "%e %U %M" -o "$work/time" "$batch" "$@" --out "$out" "$file" >"$work/transcript"; then
    echo "$title: the run failed" >&2
    return 1
  fi
  local errors
  errors=$(grep -c '^Error' "$work/transcript" || true)
  read -r wall cpu kb <"$work/time"
  printf '%-56s %7s %7s %8d %7s\n' "$title" "$wall" "$cpu" $((kb / 1024)) "$errors"
}

vector v 16 1 random >"$work/random.lwk"
vector v 16 2 ones >"$work/ones.lwk"
vector v 16 1 majority >"$work/majority.lwk"
vector v 16 1 parity >"$work/parity.lwk"
printf '%-56s %7s %7s %8s %7s\n' statement wall_s cpu_s peak_MB errors
run "the vector alone (random, 16 inputs)" "$work/random.lwk"
for statement in 'fs:=sdnf(v);' 'fc:=scnf(v);' 'fp:=poly(v);' 'w:=vec(sdnf(v),(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p));'; do
  cp "$work/random.lwk" "$work/s.lwk"
  echo "$statement" >>"$work/s.lwk"
  run "$statement (random)" "$work/s.lwk"
done
cp "$work/ones.lwk" "$work/s.lwk"
echo 'ps:=sdnf(v);' >>"$work/s.lwk"
run "ps:=sdnf(v); (constant 1, names aa..pp)" "$work/s.lwk"
for family in majority parity; do
  cp "$work/$family.lwk" "$work/s.lwk"
  echo 'mf:=mindnf(v);' >>"$work/s.lwk"
  run "mf:=mindnf(v); ($family)" "$work/s.lwk" --allow-long-tasks
done
