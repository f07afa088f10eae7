# Under a compositor of the test's own (tovik-test-outputs) that stops
# showing its output ("hide": no frame callbacks are done, as a compositor
# does for an output that is off or a surface it does not show): the saver
# presents nothing more, runs on, and shows its sprite again as soon as the
# output is shown ("show"). Waiting for the compositor never holds up the
# input or a close signal: a key ends the saver with exit code 0 while
# nothing is shown, and so does SIGTERM, each with nothing left behind.
source "$(dirname "$0")/lib.sh"
need convert
make_test_home block=ff0000

presents() { awk '{print $6}' "$WORK/state"; }

RUNS=0
start_run() {
    SOCKET=hidden-$RUNS
    RUNS=$((RUNS + 1))
    start_host tovik-test-outputs "$SOCKET" 640x480
    WAYLAND_DISPLAY=$SOCKET start_saver /s
    wait_presents 10
    wait_host_answer "$SOCKET" lit "the sprite shown" look 1
    host_says "$SOCKET" focus 1
    host_says "$SOCKET" hide
}
end_run() {
    expect_exit 0
    exec {HOST_IN[$SOCKET]}>&-
    wait "$HOST_PID" || fail "the test's compositor failed"
}

start_run
# The frame asked for before the output was hidden may still be done.
sleep 0.2
before=$(presents)
still_running 1.5
after=$(presents)
[ "$after" -le $((before + 1)) ] ||
    fail "the saver presented $((after - before)) frames while nothing was shown"
echo "ok: nothing presented while the output is not shown ($before, then $after)"
host_says "$SOCKET" show
wait_presents $((after + 10))
echo "ok: the sprite is presented again once the output is shown"
host_says "$SOCKET" hide
still_running 0.3
host_says "$SOCKET" key 57
end_run
echo "ok: a key ends it while nothing is shown"

start_run
still_running 0.5
kill -TERM "$SAVER_PID"
end_run
echo "ok: SIGTERM ends it while nothing is shown"
