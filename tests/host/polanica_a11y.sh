#!/usr/bin/env bash
# Runs polanica_a11y_client.py against the real polanica under a private Xvfb
# server and a private D-Bus session, whose accessibility bus and registry
# (at-spi2-core) start on the client's first request.
#
# Usage: polanica_a11y.sh <polanica> <x11_close_window>
set -euo pipefail

polanica=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 400); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# Debian's own interpreter, which has the GObject bindings (python3-gi).
dbus-run-session -- /usr/bin/python3 "$here/polanica_a11y_client.py" "$polanica" "$close_window" "$work"
