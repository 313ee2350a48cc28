#!/usr/bin/env bash
# The main job: builds everything and starts the stand-in host with the plug-in under Wine.
# On a display it runs until the host is closed; without one it starts Xvfb, clicks meter 1,
# saves a screenshot of the open menu and reports what was started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
bash "$root/scripts/build.sh"
exec bash "$root/scripts/host-demo.sh" "$@"
