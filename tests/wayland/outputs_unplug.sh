# Under a compositor of the test's own (tovik-test-outputs) with two
# outputs, which the saver covers with layer surfaces, its sprite on the
# first and the second black: whichever output is taken away, in each order
# in which compositors tell it (the output's surface closed and its global
# removed in one message, or either a fifth of a second before the other),
# the saver runs on with its sprite on the output that stays; when that
# one goes too, nothing is left to show on and it ends with exit code 0
# and nothing left behind.
source "$(dirname "$0")/lib.sh"
need convert
make_test_home block=ff0000

# Waits until output N shows WANTED ("lit": the sprite, "black").
wait_shows() {
    wait_host_answer "$1" "$3" "$4" look "$2"
}

# One case: output GONE taken away in the order HOW, the other one (STAYS)
# left.
CASES=0
unplug_case() {
    local gone=$1 how=$2 stays=$3 what="output $1 taken away, $2"
    local socket=outputs-$CASES
    echo "case: $what"
    CASES=$((CASES + 1))
    start_host tovik-test-outputs "$socket" 640x480 640x480
    WAYLAND_DISPLAY=$socket start_saver /s
    wait_presents 10
    wait_shows "$socket" 1 lit "$what"
    wait_shows "$socket" 2 black "$what"
    host_says "$socket" unplug "$gone" "$how"
    still_running 0.5
    wait_shows "$socket" "$stays" lit "$what"
    host_says "$socket" unplug "$stays" together
    expect_exit 0
    exec {HOST_IN[$socket]}>&-
    wait "$HOST_PID" || fail "$what: the test's compositor failed"
    echo "ok: $what: the sprite on output $stays; the last one gone, it ends"
}

for how in together closed-first removed-first; do
    unplug_case 1 "$how" 2
    unplug_case 2 "$how" 1
done
