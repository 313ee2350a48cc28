#!/usr/bin/env bash
# Runs every test: the native core tests (plain and under ASan/UBSan), then the Windows programs and
# the real DLL under Wine with Xvfb. Installs and builds what is needed first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
jobs=${LAUVIK_JOBS:-$(nproc)}

bash "$root/scripts/build.sh"

echo "== native core tests"
ctest --test-dir "$build/native" --output-on-failure -j"$jobs"

echo "== native core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$build/native-asan" -DCMAKE_BUILD_TYPE=Debug -DLAUVIK_SANITIZE=ON >/dev/null
cmake --build "$build/native-asan" -j"$jobs" --target core_tests
ctest --test-dir "$build/native-asan" --output-on-failure -j"$jobs"

echo "== short fuzz runs"
bash "$root/scripts/fuzz.sh" --short

echo "== Windows tests under Wine"
bash "$root/scripts/wine-ctest.sh"

echo "== release package"
bash "$root/scripts/package-test.sh"
