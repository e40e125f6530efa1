#!/usr/bin/env bash
# The real program's window on Windows' own platform plug-in under Wine, in
# Wine's virtual desktop (Wine draws the title bar and borders there, as
# Windows does), at 100 %, 150 % and 200 %: its frame, title bar included,
# is at (10, 10) with 1280 × 720 logical pixels, that is origin and size
# times DPI / 96 in physical pixels, and lies inside the work area of its
# monitor, shrunk to end at its edges when it would not fit. The 150 % and
# 200 % desktops are photographed (window-150.png, window-200.png in the
# test's folder under the build).
#
# Usage: window_placement_test.sh <polanica.exe> <window_probe.exe> <DLL folders, |-separated> <Qt plug-in folder> <screenshot folder>
set -euo pipefail

polanica=$1
probe=$2
dll_dirs=$3
plugins=$4
shots=$5
title='ポラニカアプリ'

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  end_wine_prefix
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/script_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_support.sh"

XVFB_SCREEN=2560x1440x24 start_xvfb
unset WINEPATH QT_QPA_PLATFORM WINEQT_QPA_PLATFORM
fresh_wine_prefix
export WINEPATH="${dll_dirs//|/;}"
export WINEQT_PLUGIN_PATH="Z:$plugins"
# Every program in one virtual desktop, "Default".
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
mkdir -p "$shots"

# check <dpi> <desktop size> [screenshot name]
check() {
  local dpi=$1 size=$2 shot=${3:-}
  echo "-- $((dpi * 100 / 96)) % on a ${size} desktop"
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$size" /f >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # A new session reads both.
  wineserver -k 2>/dev/null || true
  wineserver -w
  rm -f "$work/shot-done" "$work/probe.out"
  wine "$polanica" >"$work/app.log" 2>&1 &
  local app=$!
  WINDOW_PROBE_PAUSE_FILE="Z:$work/shot-done" wine "$probe" "$title" 90 >"$work/probe.out" 2>&1 &
  local prober=$!
  probed() { grep -q '^dpi' "$work/probe.out" 2>/dev/null || ! kill -0 "$prober" 2>/dev/null; }
  poll 120 probed || fail "no window titled $title within 120 s: $(cat "$work/app.log")"
  tr -d '\r' <"$work/probe.out" >"$work/probe.txt"
  if [ -n "$shot" ]; then
    import -window root -crop "${size}+0+0" +repage "$shots/$shot" 2>/dev/null || fail "no screenshot"
  fi
  touch "$work/shot-done"
  local code=0
  wait "$prober" || code=$?
  [ "$code" -eq 0 ] || fail "window_probe: $(cat "$work/probe.txt")"
  sed 's/^/   /' "$work/probe.txt"
  code=0
  wait "$app" || code=$?
  [ "$code" -eq 0 ] || fail "polanica exited with $code after the close, expected 0: $(tail -n 20 "$work/app.log")"

  read -r _ fx fy fw fh < <(grep '^frame' "$work/probe.txt")
  read -r _ cx cy cw ch < <(grep '^client' "$work/probe.txt")
  read -r _ wx wy ww wh < <(grep '^workarea' "$work/probe.txt")
  read -r _ got_dpi < <(grep '^dpi' "$work/probe.txt")
  [ "$got_dpi" -eq "$dpi" ] || fail "window at $got_dpi DPI, expected $dpi"
  # (10, 10) and 1280 × 720 times DPI / 96, truncated, then shrunk to end
  # at the work area's right and bottom edges.
  local ex=$((10 * dpi / 96)) ey=$((10 * dpi / 96)) ew=$((1280 * dpi / 96)) eh=$((720 * dpi / 96))
  ((ew <= wx + ww - ex)) || ew=$((wx + ww - ex))
  ((eh <= wy + wh - ey)) || eh=$((wy + wh - ey))
  [ "$fx $fy $fw $fh" = "$ex $ey $ew $eh" ] || fail "frame at $fx,$fy ${fw}x$fh, expected $ex,$ey ${ew}x$eh"
  ((fx >= wx && fy >= wy && fx + fw <= wx + ww && fy + fh <= wy + wh)) || fail "the frame leaves the work area"
  # The frame is drawn: a title bar above the client area, borders around it.
  ((cy - fy >= 20 * dpi / 96)) || fail "no title bar above the client area (client at $cy, frame at $fy)"
  ((cx > fx && cx + cw < fx + fw && cy + ch < fy + fh)) || fail "the client area is not inside the frame"
  echo "ok: frame $fx,$fy ${fw}x$fh, client $cx,$cy ${cw}x$ch, work area ${ww}x$wh"
}

check 96 1920x1080
check 144 2560x1440
check 144 1920x1080 window-150.png
check 192 1920x1080 window-200.png
echo "ok: the frame at (10, 10) 1280 x 720 logical pixels at 100, 150 and 200 %, shrunk to the work area"
