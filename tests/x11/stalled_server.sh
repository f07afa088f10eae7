# An X server that stops answering (an Xvfb of the test's own sent
# SIGSTOP), before the saver starts or under it, and a socket that accepts
# and never answers: a close signal ends the saver, its setup and --root at
# once (the figures are printed; the bound checked is a generous second),
# and the single-copy lock goes with it, so that a new copy starts at once.
# A start that gets no answer ends by itself with exit code 2 and a line
# naming the display and what it did not answer; so does a running saver
# whose server stays stopped for longer than its bound (15 s).
source "$(dirname "$0")/lib.sh"
# The shipped close-signal grace: what these tests measure.
CLOSE_GRACE_MS=""
source "$(dirname "$0")/../support/x_server.sh"
[ -x /usr/bin/python3 ] || { echo "SKIP: python3 is not installed"; exit 77; }
SERVER=$(cd "$(dirname "$0")/../support" && pwd)/misbehaving_server.py

start_x_server STALLED 90 "$WORK/stalled-xvfb.log" -screen 0 320x240x24
SERVER_PID=$STALLED_PID
export DISPLAY=$STALLED

# A server that answers: the saver ends the clean way, nothing left behind.
for signal in TERM INT HUP; do
    start_saver /s
    wait_presents 3
    expect_signal_ends "a server that answers" "$signal" 0
    grep -qx "tovik: nothing left behind" "$WORK/saver.err" ||
        fail "SIG$signal: the saver did not end the clean way"
    echo "ok: a server that answers: SIG$signal ended the saver the clean way in $ENDED_MS ms"
done

# Between frames 30 s apart too.
make_home "$WORK/slow" a=00ff00
sed -i 's/Speed=20/Speed=30000/' "$WORK/slow/Tovik/a.seq"
SAVER_EXE=$WORK/slow/tovik start_saver /s
wait_presents 1
sleep 0.2
expect_signal_ends "frames 30 s apart" TERM 0
grep -qx "tovik: nothing left behind" "$WORK/saver.err" ||
    fail "frames 30 s apart: the saver did not end the clean way"
echo "ok: frames 30 s apart: SIGTERM ended the saver the clean way in $ENDED_MS ms"

# The server stopped before the saver starts: it hangs in the connection.
for signal in TERM INT HUP; do
    kill -STOP "$SERVER_PID"
    start_saver /s
    still_alive "a stopped server"
    expect_signal_ends "the server stopped as the saver starts" "$signal" 0
    echo "ok: the X server stopped as the saver starts: SIG$signal ended it in $ENDED_MS ms"
    kill -CONT "$SERVER_PID"
done

# Stopped under the running saver, its full screen and --root: it hangs
# in a present or a pump. Each time the lock went with it: the next copy
# runs at once.
for mode in /s --root; do
    for signal in TERM INT HUP; do
        start_saver $mode
        wait_presents 3
        kill -STOP "$SERVER_PID"
        sleep 0.3
        expect_signal_ends "the server stopped under $mode" "$signal" 0
        echo "ok: the X server stopped under $mode: SIG$signal ended it in $ENDED_MS ms"
        kill -CONT "$SERVER_PID"
    done
done
# A server that pauses and comes back is waited for: the saver runs on,
# and a key still ends it.
start_saver /s
wait_presents 3
kill -STOP "$SERVER_PID"
sleep 1.5
kill -CONT "$SERVER_PID"
still_alive "a server paused for 1.5 s"
xdotool key space
expect_exit 0
echo "ok: a server paused for 1.5 s: the saver ran on, and a key ended it"
# Left stopped, the running saver gives up by itself once its bound went.
start_saver /s
wait_presents 3
kill -STOP "$SERVER_PID"
stopped=$EPOCHREALTIME
expect_refusal "the saver on a server stopped under it" \
    "tovik: the X display \"$STALLED\" did not answer within 15 seconds (presenting a frame)" 25
now=$EPOCHREALTIME
echo "ok: a server stopped under the running saver: exit code 2 after $(((${now//[.,]/} - ${stopped//[.,]/}) / 1000)) ms, $(cat "$WORK/said")"
kill -CONT "$SERVER_PID"

# The setup, its box waiting, with the server stopped under it; and the
# setup started on a stopped server.
start_saver /c
for i in $(seq 250); do
    xdotool search --name "Tovik Setup" >/dev/null 2>&1 && break
    kill -0 "$SAVER_PID" 2>/dev/null || fail "the setup ended: $(cat "$WORK/saver.err")"
    sleep 0.02
done
kill -STOP "$SERVER_PID"
sleep 0.3
expect_signal_ends "the server stopped under the setup's box" TERM 0
echo "ok: the X server stopped under the setup's box: SIGTERM ended it in $ENDED_MS ms"
start_saver /c
still_alive "the setup on a stopped server"
expect_signal_ends "the setup on a stopped server" TERM 0
echo "ok: the setup on a stopped X server: SIGTERM ended it in $ENDED_MS ms"

# Left stopped, the start gives up by itself.
start_saver /s
expect_refusal "the saver on a stopped server" \
    "tovik: the X display \"$STALLED\" did not answer within 5 seconds (opening the connection)"
echo "ok: the saver on a stopped X server gave up: $(cat "$WORK/said")"
kill -CONT "$SERVER_PID"

# A socket that accepts and never answers, on a free display number.
n=120
while ! x_display_free $n; do n=$((n + 1)); done
/usr/bin/python3 "$SERVER" "/tmp/.X11-unix/X$n" silent >"$WORK/silent.out" 2>&1 &
SILENT_PID=$!
for i in $(seq 250); do
    grep -q '^ready$' "$WORK/silent.out" && break
    sleep 0.02
done
grep -q '^ready$' "$WORK/silent.out" || fail "the silent server did not start: $(cat "$WORK/silent.out")"
export DISPLAY=:$n
for signal in TERM INT HUP; do
    start_saver /s
    still_alive "a silent socket"
    expect_signal_ends "a socket that never answers" "$signal" 0
    echo "ok: a socket that never answers: SIG$signal ended the saver in $ENDED_MS ms"
done
start_saver --root
still_alive "--root on a silent socket"
expect_signal_ends "--root on a socket that never answers" TERM 0
echo "ok: --root on a socket that never answers: SIGTERM ended it in $ENDED_MS ms"
start_saver /s
still_alive "the next saver on a silent socket"
expect_refusal "the saver on a socket that never answers" \
    "tovik: the X display \":$n\" did not answer within 5 seconds (opening the connection)"
echo "ok: the saver on a socket that never answers gave up: $(cat "$WORK/said")"
kill "$SILENT_PID"
wait "$SILENT_PID" 2>/dev/null || true
