# Shell helpers of the tests that drive real programs; sourced, not run.
# The sourcing script sets `work` (its temporary folder) and `xvfb_pid=`
# before it calls start_xvfb, and kills "$xvfb_pid" when it ends.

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

# A private Xvfb server, exported as DISPLAY. Xvfb picks a free display
# itself and writes its number to fd 3.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}
