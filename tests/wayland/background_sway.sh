# tovik --background under sway headless: its sprite shows below an ordinary
# window opened over it (a floating window of the test's own, in the middle
# of the output, over the middle of a large sprite); a click and a key reach
# that window and do not end the background; SIGTERM ends it with exit code
# 0 and nothing left behind.
source "$(dirname "$0")/lib.sh"
need grim wtype convert
[ -x "$BUILD/tovik-test-window" ] || skip "tovik-test-window was not built"
# sway's own background (swaybg, run for its "output * bg") is off, as it
# is for a user whose background Tovik is.
SWAY_CONFIG_EXTRA='swaybg_command -
for_window [app_id="tovik-test-window"] floating enable'
start_sway
start_pointer 10 10 640 480
BLOCK=300 make_test_home block=ff0000

start_saver --background
wait_presents 10
"$BUILD/tovik-test-window" 200 150 00ff00 >"$WORK/window.out" 2>&1 &
wait_line "$WORK/window.out" 1

# The window in the middle, the sprite around it, black beyond.
below() {
    [ "$(pixel_at "$1" 320 240)" = "00FF00" ] && [ "$(pixel_at "$1" 190 240)" = "FF0000" ] &&
        [ "$(pixel_at "$1" 5 5)" = "000000" ]
}
for i in $(seq 50); do
    grim "$WORK/shot.png" && below "$WORK/shot.png" && break
    sleep 0.1
done
below "$WORK/shot.png" ||
    fail "not the window above the sprite: $(pixel_at "$WORK/shot.png" 320 240) in the middle, $(pixel_at "$WORK/shot.png" 190 240) beside it"
echo "ok: the sprite shows below the window"

# window_says PATTERN: the window heard a line that PATTERN (an extended
# regular expression) matches whole.
window_says() {
    for i in $(seq 100); do
        grep -qxE "$1" "$WORK/window.out" && return 0
        sleep 0.02
    done
    fail "the window did not hear \"$1\": $(cat "$WORK/window.out")"
}
move_pointer 320 240
click_pointer
window_says button
# wtype's keymap is its own: any key code will do.
wtype -s 500 -k space
window_says "key [0-9]+"
# Over the background, outside the window.
move_pointer 100 100
click_pointer
still_running 0.5
echo "ok: a click and a key reach the window, and the background runs on"

kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: SIGTERM ends it with exit code 0"
