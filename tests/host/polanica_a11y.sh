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
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/script_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_support.sh"

start_xvfb

# Debian's own interpreter, which has the GObject bindings (python3-gi).
dbus-run-session -- /usr/bin/python3 "$here/polanica_a11y_client.py" "$polanica" "$close_window" "$work"
