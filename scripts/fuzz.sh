#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each on a copy of its seed corpus.
# --short: about 30 s per target (the test command runs this); no argument: 10 minutes per target.
# Exits non-zero when a target finds a crash or a broken invariant; the input is kept under $build/fuzz/run/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
jobs=${LAUVIK_JOBS:-$(nproc)}

case "${1:-}" in
  --short) seconds=30 ;;
  "") seconds=600 ;;
  *) echo "usage: $0 [--short]" >&2; exit 2 ;;
esac

targets=(menu_tree_fuzz command_fuzz settings_fuzz settings_big_fuzz sweep_fuzz filter_fuzz)

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run scripts/setup.sh" >&2
  exit 1
fi
cmake -S "$root/tests/fuzz" -B "$build/fuzz" -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
cmake --build "$build/fuzz" -j"$jobs" >/dev/null || { cmake --build "$build/fuzz" -j1; exit 1; }

passed=0
failed=0
for target in "${targets[@]}"; do
  work="$build/fuzz/run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/found"
  # The fuzzer adds what it learns to the corpus it is given: a copy keeps the repository's seeds as they are.
  cp "$root/tests/fuzz/corpus/$target/"* "$work/corpus/"
  echo "-- $target: ${seconds} s"
  if (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
        -timeout=60 -print_final_stats=1 -artifact_prefix="$work/found/" corpus >"$work/log" 2>&1); then
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units|^Done' "$work/log" | tr '\n' ' '
    echo
  else
    failed=$((failed + 1))
    echo "FAILED: $target (log: $work/log)"
    grep -E 'invariant broken|ERROR: |SUMMARY: |^  \(' "$work/log" | head -8
    for input in "$work/found/"*; do
      [ -f "$input" ] || continue
      echo "input $input ($(stat -c %s "$input") bytes):"
      od -A d -c "$input" | head -12
    done
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
