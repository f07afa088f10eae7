# Under a compositor of the test's own (tovik-test-outputs) with two
# outputs and a keyboard without a keymap: the keyboard moving from one of
# the saver's surfaces to the other (a leave and an enter in one message)
# does not end the saver; the keyboard leaving the saver for good ends it,
# as a loss of focus does on the other platforms; and a key, read by its
# evdev code, ends it. A keyboard the seat no longer has is given back to
# the compositor (which holds no object of it then), and a key on the one
# that comes back ends the saver. Each with exit code 0 and nothing left
# behind.
source "$(dirname "$0")/lib.sh"
need convert
make_test_home block=ff0000

RUNS=0
start_run() {
    SOCKET=keyboard-$RUNS
    RUNS=$((RUNS + 1))
    start_host tovik-test-outputs "$SOCKET" 640x480 640x480
    WAYLAND_DISPLAY=$SOCKET start_saver /s
    wait_presents 10
    host_says "$SOCKET" focus 1
    still_running 0.5
}

end_run() {
    expect_exit 0
    exec {HOST_IN[$SOCKET]}>&-
    wait "$HOST_PID" || fail "the test's compositor failed"
}

start_run
host_says "$SOCKET" focus 2
still_running 0.6
host_says "$SOCKET" focus 1
still_running 0.6
echo "ok: the keyboard moving between the saver's outputs does not end it"
host_says "$SOCKET" key 57
end_run
echo "ok: a key without a keymap ends it"

start_run
host_says "$SOCKET" focus 0
end_run
echo "ok: the keyboard leaving the saver ends it"

start_run
host_says "$SOCKET" keyboard 0
wait_host_answer "$SOCKET" 0 "the keyboard gone" keyboards 0
still_running 0.3
echo "ok: the keyboard the seat lost is let go of, and the saver runs on"
host_says "$SOCKET" keyboard 1
wait_host_answer "$SOCKET" 1 "the keyboard back" keyboards 0
host_says "$SOCKET" focus 1
host_says "$SOCKET" key 57
end_run
echo "ok: a key on the keyboard that came back ends it"
