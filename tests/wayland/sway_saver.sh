# Under sway headless with a pointer on the seat and only WAYLAND_DISPLAY
# set, the saver covers every output (one made during the run too), shows
# its sprite on the first, hides the pointer, stays put while nothing happens, and a key,
# a pointer move or a click each end it with exit code 0 and nothing left
# behind.
source "$(dirname "$0")/lib.sh"
need grim wtype convert
start_sway
start_pointer 600 400 640 480
make_test_home block=ff0000

# A key ends it.
start_saver /s
wait_presents 10
still_running 0.5
grim "$WORK/one.png"
[ "$(pixel_at "$WORK/one.png" 320 240)" = "FF0000" ] || fail "no sprite in the middle: $(pixel_at "$WORK/one.png" 320 240)"
[ "$(pixel_at "$WORK/one.png" 5 5)" = "000000" ] || fail "the screen is not black around the sprite"
[ "$(pixel_at "$WORK/one.png" 600 400)" = "000000" ] || fail "the pointer is shown over the saver"
wtype -s 500 -k space
expect_exit 0
echo "ok: a key ends it"

# A pointer move ends it; the first position the pointer reports does not.
start_saver /s
wait_presents 10
still_running 0.5
move_pointer 300 200
expect_exit 0
echo "ok: a pointer move ends it"

start_saver /s
wait_presents 10
click_pointer
expect_exit 0
echo "ok: a click ends it"

# Takes a screenshot of the whole layout into FILE until CHECK (a function
# given the file) holds: the saver answers the compositor's news of an
# output within its next few waits.
wait_shot() {
    local file=$1 check=$2 i
    for i in $(seq 100); do
        grim "$file" && "$check" "$file" && return 0
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended by itself"
        sleep 0.1
    done
    fail "$WHY"
}

# A second output, white where nothing covers it: covered black, the sprite
# on the first.
swaymsg create_output >/dev/null
swaymsg output HEADLESS-1 pos 0 0 >/dev/null
swaymsg output HEADLESS-2 mode 640x480 pos 640 0 bg '#ffffff' solid_color >/dev/null
two_covered() {
    WHY="two outputs: the sprite on the first, the second black"
    [ "$(identify -format %w "$1")" -eq 1280 ] &&
        [ "$(pixel_at "$1" 320 240)" = "FF0000" ] &&
        [ "$(max_value "$1[640x480+640+0]")" = "0" ]
}
start_saver /s
wait_presents 10
wait_shot "$WORK/two.png" two_covered
echo "ok: two outputs, the sprite on the first, the second black"

# An output that comes during the run is covered too, and the saver runs on.
swaymsg create_output >/dev/null
swaymsg output HEADLESS-3 mode 640x480 pos 1280 0 bg '#ffffff' solid_color >/dev/null
three_covered() {
    WHY="three outputs: the one that came is not covered black"
    [ "$(identify -format %w "$1")" -eq 1920 ] &&
        [ "$(max_value "$1[640x480+1280+0]")" = "0" ] &&
        [ "$(max_value "$1[640x480+640+0]")" = "0" ] &&
        [ "$(pixel_at "$1" 320 240)" = "FF0000" ]
}
wait_shot "$WORK/three.png" three_covered
# sway 1.7's headless backend cannot take an output away (disabling it fails
# to commit and its wl_output stays; "output unplug" came later): the saver
# must at least run on, its sprite on the first output.
swaymsg output HEADLESS-3 disable >/dev/null || true
sprite_on_first() {
    WHY="the sprite left the first output"
    [ "$(pixel_at "$1" 320 240)" = "FF0000" ] && [ "$(max_value "$1[640x480+640+0]")" = "0" ]
}
wait_shot "$WORK/after.png" sprite_on_first
kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: an output that comes is covered black; SIGTERM ends it"
