# Under sway headless with a pointer on the seat and only WAYLAND_DISPLAY
# set, the saver covers every output (a second one made during the test
# too), shows its sprite on the first, hides the pointer, stays put while
# nothing happens, and a key, a pointer move or a click each end it with
# exit code 0 and nothing left behind.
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

# A second output: covered black, the sprite on the first.
swaymsg create_output >/dev/null
swaymsg output HEADLESS-1 pos 0 0 >/dev/null
swaymsg output HEADLESS-2 mode 640x480 pos 640 0 >/dev/null
start_saver /s
wait_presents 10
still_running 0.5
grim "$WORK/two.png"
[ "$(identify -format %w "$WORK/two.png")" -eq 1280 ] || fail "the layout is not two outputs wide"
[ "$(pixel_at "$WORK/two.png" 320 240)" = "FF0000" ] || fail "no sprite on the first output"
[ "$(max_value "$WORK/two.png[640x480+640+0]")" = "0" ] || fail "the second output is not black"
echo "ok: two outputs, the sprite on the first, the second black"

# An output that comes during the run is covered too, and the saver runs on;
# one that goes is let go of.
swaymsg create_output >/dev/null
swaymsg output HEADLESS-3 mode 640x480 pos 1280 0 bg '#ffffff' solid_color >/dev/null
still_running 1
grim "$WORK/three.png"
[ "$(identify -format %w "$WORK/three.png")" -eq 1920 ] || fail "the layout is not three outputs wide"
[ "$(max_value "$WORK/three.png[640x480+1280+0]")" = "0" ] || fail "the output that came is not covered black"
[ "$(pixel_at "$WORK/three.png" 320 240)" = "FF0000" ] || fail "the sprite left the first output"
swaymsg output HEADLESS-3 disable >/dev/null
still_running 0.5
kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: an output that comes is covered black, one that goes is let go of; SIGTERM ends it"
