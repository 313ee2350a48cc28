#!/usr/bin/env bash
# Builds and runs every benchmark of the project (natively and under Wine with Xvfb) and prints one
# table: benchmark, figure, target, met. The table is also written to build/bench/table.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
bash "$root/scripts/build.sh" >/dev/null
out="$build/bench"
mkdir -p "$out"
: >"$out/lines.txt"
: >"$out/raw.txt"

# Appends a program's BENCH lines; a program that printed none gets a row saying so, so no row goes missing.
gather() {
  local name=$1 before after
  before=$(wc -l <"$out/lines.txt")
  sed -n 's/^.*\(BENCH|\)/\1/p' >>"$out/lines.txt"
  after=$(wc -l <"$out/lines.txt")
  [ "$after" -gt "$before" ] || echo "BENCH|$name printed no figure|-|-|no" >>"$out/lines.txt"
}

for exe in "$build"/native/bench/*_bench; do
  echo "== $(basename "$exe")" >&2
  { "$exe" --benchmark_color=false 2>&1 || true; } | tee -a "$out/raw.txt" | gather "$(basename "$exe")"
done

wine_build="$build/win"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
LAUVIK_XVFB=1 wine_session_start
for exe in "$wine_build"/bin/*_bench_win32.exe; do
  echo "== $(basename "$exe")" >&2
  { (cd "$wine_build/bin" && timeout 900 ../wine-run.sh "./$(basename "$exe")") 2>&1 || true; } | tr -d '\r' |
    tee -a "$out/raw.txt" | gather "$(basename "$exe")"
done

{
  echo "| benchmark | figure | target | met |"
  echo "|---|---|---|---|"
  while IFS='|' read -r _ name figure target met; do
    echo "| $name | $figure | $target | $met |"
  done <"$out/lines.txt"
} | tee "$out/table.md"
