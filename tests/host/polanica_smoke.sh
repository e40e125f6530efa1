#!/usr/bin/env bash
# Starts the real polanica under a private Xvfb server, finds its window by
# title, checks its geometry, closes it as a window manager would and checks
# the exit code; then starts it without its library and checks that it exits
# with 1 without showing a window.
#
# Usage: polanica_smoke.sh <polanica> <x11_close_window>
set -euo pipefail

polanica=$1
close_window=$2
title='ポラニカアプリ'

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/script_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_support.sh"

start_xvfb
export QT_QPA_PLATFORM=xcb

visible_window() { xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1; }
found_window() { window=$(visible_window); [ -n "$window" ] || ! kill -0 "$app_pid" 2>/dev/null; }
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
geometry_of() {
  xwininfo -id "$1" | awk -F: '
    /Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
    /Width/ {w=$2} /Height/ {h=$2}
    END {gsub(/ /,"",x); gsub(/ /,"",y); gsub(/ /,"",w); gsub(/ /,"",h); print x "," y " " w "x" h}'
}

# run_and_close <geometry> [VARIABLE=value...] -- [argument...]
# Starts polanica, expects its window at the given native geometry, closes it
# and expects exit code 0.
run_and_close() {
  local expected=$1; shift
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  env "${settings[@]}" "$polanica" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=
  poll 30 found_window || fail "no window titled $title within 30 s"
  [ -n "$window" ] || fail "polanica exited before showing its window: $(cat "$work/app.log")"
  local geometry
  geometry=$(geometry_of "$window")
  [ "$geometry" = "$expected" ] || fail "window geometry $geometry, expected $expected"
  "$close_window" "$window" || fail "could not ask the window to close"
  poll 15 exited || fail "polanica still running 15 s after its window was closed"
  local code=0
  wait "$app_pid" || code=$?
  app_pid=
  [ "$code" -eq 0 ] || fail "exit code $code after closing, expected 0: $(cat "$work/app.log")"
}

# 1280 × 720 logical pixels at (10, 10); arguments are passed on, not used.
run_and_close "10,10 1280x720" -- --unused '家づくり' ''
echo "ok: window at 10,10 1280x720 closed with exit code 0"

# A monitor at 144 DPI (scale 1.5): the same logical geometry in physical
# pixels, 15,15 1920x1080, which this 1920 × 1080 screen has no room for:
# shrunk to end at its edges.
run_and_close "15,15 1905x1065" QT_SCALE_FACTOR=1.5 --
echo "ok: at scale 1.5 the window is at 15,15, shrunk to 1905x1065 on a 1920x1080 screen"

# Without data/ beside it the program exits with 1 and never shows a window.
mkdir "$work/bare"
cp "$polanica" "$work/bare/"
"$work/bare/$(basename "$polanica")" >"$work/app.log" 2>&1 &
app_pid=$!
shown_while_running() { [ -n "$(visible_window)" ] && echo shown >"$work/shown"; exited; }
poll 30 shown_while_running || fail "polanica without its library still running after 30 s"
code=0
wait "$app_pid" || code=$?
app_pid=
[ ! -e "$work/shown" ] || fail "a window was shown although the library is missing"
[ "$code" -eq 1 ] || fail "exit code $code without the library, expected 1"
echo "ok: without its library polanica exits with 1 and shows nothing"
