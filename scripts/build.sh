#!/usr/bin/env bash
# Builds both trees (native core + tests, and the real Windows binaries + Wine tests) and puts the
# deliverables into dist/. LAUVIK_BUILD chooses the build folder (default: build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
jobs=${LAUVIK_JOBS:-$(nproc)}

bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/native" -j"$jobs"
cmake -S "$root" -B "$build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/win" -j"$jobs"

mkdir -p "$root/dist"
for f in Lauvik.dll binsweep.exe gauntry-host.exe; do
  cp "$build/win/bin/$f" "$root/dist/"
done
# The host's configuration holds the user's settings once it has run: never overwrite it.
[ -f "$root/dist/gauntry.ini" ] || cp "$root/host/gauntry.ini" "$root/dist/gauntry.ini"
echo "dist/: $(cd "$root/dist" && ls | tr '\n' ' ')"
