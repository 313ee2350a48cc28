#!/usr/bin/env bash
# Tests the release package as a user gets it: builds it, checks its sha256sum line and its contents,
# unpacks it into a fresh throwaway Wine prefix, loads Lauvik.dll from there through the stand-in host with
# the keys of sample.ini, opens the sample menu and a submenu, and starts Notepad from it. LAUVIK_BUILD
# chooses the build folder (default: build/); everything the test makes stays in its package-test/ folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LAUVIK_BUILD:-$root/build}
jobs=${LAUVIK_JOBS:-$(nproc)}
wine_build="$build/win"

failures=0
check() { # check DESCRIPTION COMMAND...: runs the command, reports the description if it fails
  local what=$1
  shift
  if "$@"; then echo "ok:   $what"; else echo "FAIL: $what" >&2; failures=$((failures + 1)); fi
}

bash "$root/scripts/package.sh"
cmake --build "$wine_build" -j"$jobs" --target gauntry-host >/dev/null

version=$(sed -n 's/^#define LAUVIK_VERSION_TEXT "\(.*\)"$/\1/p' "$wine_build/generated/plugin/version.h")
zip="Lauvik-$version.zip"
dist="$root/dist"
check "$zip and its checksum file are in dist/" test -f "$dist/$zip" -a -f "$dist/$zip.sha256"
check "the checksum file is one sha256sum line naming $zip" \
  grep -qxE "[0-9a-f]{64}  $zip" "$dist/$zip.sha256"
check "the checksum matches the zip" sh -c "cd '$dist' && sha256sum --check --status '$zip.sha256'"

work="$build/package-test"
rm -rf "$work"
app="$work/app"
mkdir -p "$app"
(cd "$app" && cmake -E tar xf "$dist/$zip")
listed=$(cd "$app" && find . -mindepth 1 | sort | tr '\n' ' ')
check "the zip holds exactly the DLL, binsweep, the guide and sample.ini" \
  test "$listed" = "./Lauvik.dll ./USER-GUIDE.txt ./binsweep.exe ./sample.ini "
crlf_only() { ! grep -q -v $'\r$' "$1"; }
for text in USER-GUIDE.txt sample.ini; do
  check "$text has CR LF line ends only" crlf_only "$app/$text"
done
for binary in Lauvik.dll binsweep.exe; do
  check "$binary carries no build time in its PE header" \
    sh -c "i686-w64-mingw32-objdump -p '$app/$binary' | grep -q '^Time/Date.*1970\$'"
done

# The host's INI file: one meter whose section holds the keys of sample.ini.
cp "$wine_build/bin/gauntry-host.exe" "$app/"
{
  printf '[Gauntry]\r\nMeters=1\r\n\r\n[Meter1]\r\nTitle=Launcher\r\n'
  grep '^Lauvik' "$app/sample.ini"
} >"$app/gauntry.ini"

. "$root/scripts/wine-session.sh"
# A prefix of its own, made afresh: nothing of the build tree's prefix is used.
export WINEPREFIX="$work/prefix" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
trap wine_session_end EXIT
LAUVIK_XVFB=1 wine_session_start

# wait_for_window NAME: waits up to 15 s for a window whose title matches NAME.
wait_for_window() {
  for _ in $(seq 1 150); do
    xdotool search --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# untitled_windows_at X Y: how many visible untitled windows of the host that have an area (popup menus,
# not the plug-in's zero-size window that owns them) have their top-left corner at X, Y.
untitled_windows_at() {
  local count=0 w
  for w in $(xdotool search --onlyvisible --class gauntry-host 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$X" = "$1" ] && [ "$Y" = "$2" ] && [ "$HEIGHT" -gt 1 ] && count=$((count + 1))
  done
  echo "$count"
}
menus_opened_right_of() { # menus_opened_right_of X: visible untitled host windows whose left edge is past X
  local count=0 w
  for w in $(xdotool search --onlyvisible --class gauntry-host 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$X" -gt "$1" ] && [ "$HEIGHT" -gt 1 ] && count=$((count + 1))
  done
  echo "$count"
}

(cd "$app" && exec wine ./gauntry-host.exe gauntry.ini /quit-after:30000) </dev/null >"$work/host.log" 2>&1 &
host_pid=$!
check "the stand-in host loads Lauvik.dll from the package and shows meter 1" wait_for_window '^Launcher$'
sleep 0.5
# Meter 1 is the first window at (20, 20), 160 x 40; the menu opens with its corner at the click.
# The sample's root menu: MenuTitle, a separator, Installed Programs (a folder submenu), System, Notepad ...
xdotool mousemove 100 40 click 1
sleep 1
check "a click on the meter opens the popup menu at the pointer" test "$(untitled_windows_at 100 40)" = 1
xdotool key Down Down Right
sleep 0.5
check "Installed Programs opens its submenu beside the menu" test "$(menus_opened_right_of 100)" = 1
/usr/bin/convert x:root -crop 640x400+0+0 +repage "$work/sample-menu.png"
xdotool key Escape Down Down Return
check "Notepad of the sample menu starts Notepad" wait_for_window 'Notepad'
kill "$host_pid" 2>/dev/null || true
wait "$host_pid" 2>/dev/null || true

echo "The open sample menu: $work/sample-menu.png"
if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package test passed"
