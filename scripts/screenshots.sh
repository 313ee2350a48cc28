#!/usr/bin/env bash
# Takes the pictures in docs/ from the real windows: the stand-in host under Wine and Xvfb, meter 1's
# popup menu with a submenu open (docs/popup-menu.png), and its options dialog (docs/options-dialog.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
[ "${1:-}" = "--no-build" ] || bash "$root/scripts/build.sh"
wine_build="$build/win"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
LAUVIK_XVFB=1 wine_session_start

work="$build/screenshots"
rm -rf "$work"
mkdir -p "$work"
cp "$root/dist/Lauvik.dll" "$root/dist/gauntry-host.exe" "$root/host/gauntry.ini" "$work/"
start_meter_host "$work" 20000 "$work/host.log"

shot() { # shot FILE WIDTHxHEIGHT+X+Y
  /usr/bin/convert x:root -crop "$2" +repage "$1"
}

# Meter 1 sits at (20, 20), 160 x 40. Its menu opens at the click; "Installed Programs" is the
# second entry that can be selected.
xdotool mousemove 100 40 click 1
sleep 1
xdotool key Down Down Right
sleep 1
shot "$root/docs/popup-menu.png" 350x245+10+10
xdotool key Escape Escape
sleep 0.5

xdotool mousemove 100 40 click 3
dialog=""
for _ in $(seq 1 50); do
  dialog=$(xdotool search --name '^Lauvik Options$' 2>/dev/null | head -n 1) && [ -n "$dialog" ] && break
  sleep 0.1
done
sleep 1
if [ -n "$dialog" ]; then
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  shot "$root/docs/options-dialog.png" "${WIDTH}x${HEIGHT}+${X}+${Y}"
  xdotool key Escape
else
  echo "The options dialog did not open; docs/options-dialog.png not taken" >&2
fi
wait "$host_pid" 2>/dev/null || true
echo "docs/popup-menu.png and docs/options-dialog.png taken"
