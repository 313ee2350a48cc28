# Sourced by the scripts that run Windows programs: prepares the build tree's Wine prefix once,
# starts Xvfb when there is no display (or always, with LAUVIK_XVFB=1), and a Wine server whose
# output goes nowhere (so ctest does not wait on it). wine_session_end stops both.
# Needs: $wine_build, the Windows build folder.

. "$wine_build/wine-env.sh"

wine_prepare_prefix() {
  [ -f "$WINEPREFIX/.lauvik-ready" ] && return 0
  rm -rf "$WINEPREFIX" "$HOME"
  mkdir -p "$HOME/.local/share" "$XDG_DATA_HOME"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  # No window manager under Xvfb: unmanaged windows avoid a 2 s stall on every hide.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  # A crash prints a backtrace and exits instead of opening a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  wineserver -w
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  touch "$WINEPREFIX/.lauvik-ready"
}

wine_xvfb_pid=""
wine_session_start() {
  wine_prepare_prefix
  if [ -z "${DISPLAY:-}" ] || [ "${LAUVIK_XVFB:-0}" = 1 ]; then
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    wine_xvfb_pid=$!
    local num
    read -r -t 20 num <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$num"
  fi
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_end() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "$wine_xvfb_pid" ]; then
    kill "$wine_xvfb_pid" 2>/dev/null || true
    wait "$wine_xvfb_pid" 2>/dev/null || true
    wine_xvfb_pid=""
  fi
}

# start_meter_host FOLDER MILLISECONDS LOG: starts the stand-in host of FOLDER (its gauntry.ini), which
# quits by itself after MILLISECONDS, its output going to LOG; sets host_pid and waits until meter 1 shows.
host_pid=""
start_meter_host() {
  (cd "$1" && exec "$wine_build/wine-run.sh" ./gauntry-host.exe gauntry.ini "/quit-after:$2") \
    </dev/null >"$3" 2>&1 &
  host_pid=$!
  for _ in $(seq 1 100); do
    xdotool search --name '^Launcher$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.5
}

