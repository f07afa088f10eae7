# A compositor that never answers, answers half the handshake, answers with
# garbage, or is stopped (SIGSTOP): a close signal ends the saver at once
# (the figures are printed; the bound checked is a generous second), and the
# single-copy lock goes with it, so that a new saver starts at once; a start
# that gets no answer ends by itself with exit code 2 and one line naming
# the display and what it did not answer, as does a running saver whose
# sway stays stopped for longer than its bound (15 s). A compositor killed
# under the running saver is exit code 2 and a line saying the connection
# was lost.
source "$(dirname "$0")/lib.sh"
# The shipped close-signal grace: what these tests measure.
CLOSE_GRACE_MS=""
need wtype
[ -x /usr/bin/python3 ] || skip "python3 is not installed"
SERVER=$(cd "$(dirname "$0")/../support" && pwd)/misbehaving_server.py
make_test_home block=ff0000

# Starts the tests' own misbehaving server in MODE on the socket NAME in
# the runtime folder.
start_misbehaving() {
    /usr/bin/python3 "$SERVER" "$XDG_RUNTIME_DIR/$1" "$2" >"$WORK/$1.out" 2>&1 &
    MISBEHAVING_PID=$!
    wait_line "$WORK/$1.out" 1
}

for mode in silent half; do
    socket=$mode-0
    start_misbehaving "$socket" "$mode"
    for signal in TERM INT HUP; do
        WAYLAND_DISPLAY=$socket start_saver /s
        still_alive "$mode"
        expect_signal_ends "a compositor that is $mode" "$signal" 0
        echo "ok: a $mode compositor: SIG$signal ended the saver in $ENDED_MS ms"
    done
    # The setup, whose dialog program (zenity) waits on the compositor.
    WAYLAND_DISPLAY=$socket start_saver /c
    still_alive "the setup on a $mode compositor"
    expect_signal_ends "the setup on a compositor that is $mode" TERM 0
    echo "ok: the setup on a $mode compositor: SIGTERM ended it in $ENDED_MS ms"
    # The lock went with the saver: the next one starts, and gives up by
    # itself in time.
    asked="listing its globals"
    WAYLAND_DISPLAY=$socket start_saver /s
    still_alive "$mode, the next saver"
    expect_refusal "a $mode compositor" \
        "tovik: cannot open the saver window: the Wayland display \"$socket\" did not answer within 5 seconds ($asked)"
    echo "ok: a $mode compositor: the next saver started, and gave up: $(cat "$WORK/saver.err")"
    kill "$MISBEHAVING_PID"
    wait "$MISBEHAVING_PID" 2>/dev/null || true
done

# Garbage breaks the connection at once, or never ends the handshake: the
# saver says so with exit code 2, or a signal ends it.
start_misbehaving garbage-0 garbage
WAYLAND_DISPLAY=garbage-0 start_saver /s
sleep 0.3
if kill -0 "$SAVER_PID" 2>/dev/null; then
    expect_signal_ends "a compositor that sends garbage" TERM 0
    echo "ok: a compositor sending garbage: SIGTERM ended the saver in $ENDED_MS ms"
else
    expect_refusal "a compositor that sends garbage" \
        'tovik: cannot open the saver window: the Wayland display "garbage-0" broke the connection'
    echo "ok: a compositor sending garbage: $(cat "$WORK/said")"
fi
kill "$MISBEHAVING_PID"
wait "$MISBEHAVING_PID" 2>/dev/null || true

# sway stopped while the saver starts, and while it runs.
start_sway
SWAY_PID=""
for pid in $(world_pids); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = sway ] && SWAY_PID=$pid
done
[ -n "$SWAY_PID" ] || fail "no sway process found"
for signal in TERM INT HUP; do
    kill -STOP "$SWAY_PID"
    start_saver /s
    still_alive "a stopped sway"
    expect_signal_ends "sway stopped as the saver starts" "$signal" 0
    echo "ok: sway stopped as the saver starts: SIG$signal ended it in $ENDED_MS ms"
    kill -CONT "$SWAY_PID"
    # The lock went with it: a new saver runs at once.
    start_saver /s
    wait_presents 3
    kill -STOP "$SWAY_PID"
    sleep 0.3
    expect_signal_ends "sway stopped under the running saver" "$signal" 0
    echo "ok: sway stopped under the running saver: SIG$signal ended it in $ENDED_MS ms"
    kill -CONT "$SWAY_PID"
done

# A sway that pauses and comes back is waited for: the saver runs on, and
# a key still ends it.
start_saver /s
wait_presents 3
kill -STOP "$SWAY_PID"
sleep 1.5
kill -CONT "$SWAY_PID"
still_running 0.5
wtype -s 500 -k space
expect_exit 0
echo "ok: sway paused for 1.5 s: the saver ran on, and a key ended it"

# Left stopped, the running saver gives up by itself once its bound went.
start_saver /s
wait_presents 3
kill -STOP "$SWAY_PID"
stopped=$EPOCHREALTIME
expect_refusal "the saver on a sway stopped under it" \
    'tovik: the Wayland display "wayland-1" did not answer within 15 seconds (presenting a frame)' 25
now=$EPOCHREALTIME
kill -CONT "$SWAY_PID"
echo "ok: sway stopped under the running saver: exit code 2 after $(((${now//[.,]/} - ${stopped//[.,]/}) / 1000)) ms, $(cat "$WORK/said")"

# sway killed under the running saver.
start_saver /s
wait_presents 3
kill -KILL "$SWAY_PID"
expect_refusal "sway killed under the saver" \
    'tovik: the connection to the Wayland display "wayland-1" was lost'
echo "ok: sway killed under the saver: exit code 2, $(cat "$WORK/said")"
