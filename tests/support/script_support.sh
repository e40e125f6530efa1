# Shell helpers of the tests that drive real programs; sourced, not run.
# The sourcing script sets `work` (its temporary folder) and `xvfb_pid=`
# before it calls start_xvfb, and calls stop_xvfb when it ends.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls `$@` every 50 ms until it succeeds or `timeout` seconds have passed.
poll() {
  local timeout=$1; shift
  local deadline=$(( $(date +%s%N) + timeout * 1000000000 ))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# A private Xvfb server, exported as DISPLAY; XVFB_SCREEN sets its screen
# (1920x1080x24 unless given).
#
# Tests that start servers run side by side. Xvfb's own choice of display
# (-displayfd) takes no lock file, so two servers starting at once are kept
# apart only by their sockets, and where abstract sockets are unavailable
# the second unlinks the first one's socket: a test is then handed a display
# that does not answer. So the display is chosen here, under a flock (per
# user; other users' servers are kept apart by the X lock files), on an
# explicit display, which makes Xvfb take /tmp/.X<n>-lock.
#
# A display is used once this server says it is ready (an X server whose
# parent ignores SIGUSR1 sends it that signal once it takes connections)
# and its lock file names it: a server of another test that is still ending
# on the same display may answer a client for a moment, and is not ours.
start_xvfb() {
  local lock="/tmp/.polanica-xvfb-$(id -u).lock" display
  exec {lock_fd}>>"$lock"
  flock -w 60 "$lock_fd" || fail "no display chosen within 60 s (lock $lock)"
  for display in $(seq 50 500); do
    if [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; then
      continue
    fi
    xvfb_ready=
    trap 'xvfb_ready=1' USR1
    # The server must not inherit the lock's descriptor, or it would hold
    # the lock for its whole life.
    (trap '' USR1; exec Xvfb ":$display" -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp \
      >"$work/xvfb.log" 2>&1 {lock_fd}>&-) &
    xvfb_pid=$!
    poll 20 xvfb_settled "$display" || true
    # Ignored from now on: a default SIGUSR1 would end this script.
    trap '' USR1
    if xvfb_ours "$display" && xdpyinfo -display ":$display" >/dev/null 2>&1; then
      exec {lock_fd}>&-
      export DISPLAY=":$display"
      return 0
    fi
    stop_xvfb
  done
  exec {lock_fd}>&-
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# Ours: running, ready, and named by the display's lock file.
xvfb_ours() {
  [ -n "$xvfb_ready" ] && kill -0 "$xvfb_pid" 2>/dev/null \
    && [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$xvfb_pid" ]
}
# Settled: the server is ready, or it has ended (another server already
# holds that display).
xvfb_settled() { [ -n "$xvfb_ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }

# Ends the server and waits until it has (5 s at most), so that its display
# is free again when the test is over.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  poll 5 xvfb_ended || kill -KILL "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
xvfb_ended() { ! kill -0 "$xvfb_pid" 2>/dev/null; }

# A fresh Wine prefix of the test's own, $work/prefix, exported as
# WINEPREFIX with the settings the tests run Wine with: no debug output, no
# Mono or Gecko prompts, no shortcuts copied into the host's menus, a UTF-8
# locale (Wine makes Unix file names in the locale's character set, and a
# Japanese one needs UTF-8), and crashes reported in the output, not behind
# a dialog that keeps the program running.
fresh_wine_prefix() {
  export LC_ALL=C.UTF-8 WINEPREFIX="$work/prefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset LANGUAGE
  wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -n 20 "$work/wineboot.log")"
  wineserver -w
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 \
    || fail "could not turn Wine's crash dialog off"
}

# Ends everything running in that prefix and waits until it has.
end_wine_prefix() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$work/prefix" timeout 30 wineserver -w 2>/dev/null || true
}
