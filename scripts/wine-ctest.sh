#!/usr/bin/env bash
# Runs the Windows tests of an already built tree under Wine with Xvfb; arguments go to ctest
# (for example -R popup). LAUVIK_BUILD chooses the build folder (default: build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wine_build="${LAUVIK_BUILD:-$root/build}/win"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
LAUVIK_XVFB=1 wine_session_start
ctest --test-dir "$wine_build" --output-on-failure "$@"
