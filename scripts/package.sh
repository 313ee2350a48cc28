#!/usr/bin/env bash
# Builds the release package: dist/Lauvik-<version>.zip (Lauvik.dll, binsweep.exe, USER-GUIDE.txt,
# sample.ini) and beside it dist/Lauvik-<version>.zip.sha256, its sha256sum line. Two runs from the same
# commit give the same bytes. LAUVIK_BUILD chooses the build folder (default: build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
jobs=${LAUVIK_JOBS:-$(nproc)}
win="$build/win"

bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win" -j"$jobs" --target Lauvik binsweep

# The archive's file times are the last commit's, in UTC, never the time of this run.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1108857600)
export SOURCE_DATE_EPOCH TZ=UTC
staging="$win/package"
rm -rf "$staging"
cpack --config "$win/CPackConfig.cmake" -B "$staging" >/dev/null

zips=("$staging"/Lauvik-*.zip)
zip=$(basename "${zips[0]}")
mkdir -p "$root/dist"
cp "$staging/$zip" "$root/dist/$zip"
(cd "$root/dist" && sha256sum "$zip" >"$zip.sha256")
echo "dist/$zip: $(cut -d' ' -f1 "$root/dist/$zip.sha256")"
