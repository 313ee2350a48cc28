#!/usr/bin/env bash
# Takes the pictures in docs/ from the real windows: the stand-in host under Wine and Xvfb, meter 1's
# popup menu with a submenu open (docs/popup-menu.png), its options dialog (docs/options-dialog.png), a live
# folder submenu open (docs/live-folder.png) and the progress window of Generate (docs/progress-window.png).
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

# The options dialog's window id once it shows (up to five seconds); empty when it does not.
wait_for_options_dialog() {
  local found=""
  for _ in $(seq 1 50); do
    found=$(xdotool search --name '^Lauvik Options$' 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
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
dialog=$(wait_for_options_dialog)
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

# A live folder submenu open (docs/live-folder.png): a small folder made here, read by the menu as it opens.
live="$work/live"
demo="$live/Documents"
mkdir -p "$demo/Photos" "$demo/Letters"
for f in "Budget 2024.xlsx" "Notes.txt" "Report 2.docx" "Report 10.docx" "Tom & Jerry.txt" "Editor.lnk"; do
  : >"$demo/$f"
done
cp "$root/dist/Lauvik.dll" "$root/dist/gauntry-host.exe" "$live/"
demo_windows="Z:${demo//\//\\}"
cat >"$live/gauntry.ini" <<INI
[Gauntry]
Meters=1

[Meter1]
Title=Launcher
LauvikOpenFolderText=Open Folder
LauvikText1="Notepad=notepad.exe%b<Documents=${demo_windows}\\*>%b</Documents>%b<LINE>%bCalc=calc.exe"
INI
start_meter_host "$live" 8000 "$live/host.log"
xdotool mousemove 100 40 click 1
sleep 1
xdotool key Down Down Right
sleep 1
shot "$root/docs/live-folder.png" 330x230+10+10
xdotool key Escape Escape
wait "$host_pid" 2>/dev/null || true
echo "docs/live-folder.png taken"

# The progress window of a long Generate walk (docs/progress-window.png): a tree of 65,000 folders made here,
# the options dialog of meter 1 pointed at it, Generate pressed and Yes answered; the window shows after half
# a second, and Escape cancels the walk.
tree="$work/Program Files"
mkdir -p "$tree"/"Software Vendor "{0..63}/"Product Line "{0..31}
for product in "$tree"/Software*/Product*; do mkdir "$product"/"Module "{0..31}; done
start_meter_host "$work" 20000 "$work/host-progress.log"
xdotool mousemove 100 40 click 3
dialog=$(wait_for_options_dialog)
progress=""
if [ -n "$dialog" ]; then
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # The folder box and the Generate button, in pixels from the window's corner (frame and title bar included).
  xdotool mousemove $((X + 150)) $((Y + 45)) click 1
  xdotool type --delay 10 "Z:${tree//\//\\}"
  xdotool mousemove $((X + 460)) $((Y + 75)) click 1
  sleep 1
  xdotool key Return
  for _ in $(seq 1 40); do
    progress=$(xdotool search --name '^Lauvik - Generating$' 2>/dev/null | head -n 1) && [ -n "$progress" ] && break
    sleep 0.1
  done
fi
if [ -n "$progress" ]; then
  sleep 0.5
  # Taken from the window itself: a capture of the screen shows it black.
  /usr/bin/import -window "$progress" "$root/docs/progress-window.png"
  xdotool key Escape
  sleep 0.5
  xdotool key Escape
  echo "docs/progress-window.png taken"
else
  echo "The progress window did not show; docs/progress-window.png not taken" >&2
fi
wait "$host_pid" 2>/dev/null || true
rm -rf "$tree"
