#!/usr/bin/env bash
# Starts the stand-in host with the plug-in from dist/ under Wine (in the build tree's own prefix).
# With a display it runs until the host quits (Escape on a meter). Without one (or with
# LAUVIK_XVFB=1) it starts Xvfb, clicks meter 1, saves a screenshot of the open menu, chooses
# "Notepad" and reports the program that was started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
wine_build="$build/win"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT

if [ -n "${DISPLAY:-}" ] && [ "${LAUVIK_XVFB:-0}" != 1 ]; then
  wine_session_start
  echo "Left-click a meter for its menu, right-click it for the options dialog, Escape quits."
  cd "$root/dist" && "$wine_build/wine-run.sh" ./gauntry-host.exe gauntry.ini
  exit 0
fi

LAUVIK_XVFB=1 wine_session_start
out="$build/demo"
mkdir -p "$out"
rm -f "$out/popup-menu.png"
# Meter 1 is the first window at (20, 20), 160 x 40.
start_meter_host "$root/dist" 10000 "$out/host.log"
xdotool mousemove 100 40 click 1
sleep 1.5
/usr/bin/convert x:root -crop 640x760+0+0 +repage "$out/popup-menu.png"
# Down to "Notepad" (MenuTitle, Installed Programs, System, Notepad; the separator is skipped).
xdotool key Down Down Down Down Return
started=""
for _ in $(seq 1 100); do
  if pgrep -f -i 'notepad\.exe' >/dev/null; then started="notepad.exe"; break; fi
  sleep 0.1
done
wait "$host_pid" 2>/dev/null || true
echo "Screenshot of the open menu: $out/popup-menu.png"
if [ -n "$started" ]; then
  echo "Chosen entry \"Notepad\" started: $started"
else
  echo "Chosen entry \"Notepad\": no program was seen starting" >&2
  exit 1
fi
