# Under weston (its x11 backend on an Xvfb of the test's own, the pixman
# renderer), which offers no layer-shell, the saver is a full-screen
# xdg_toplevel that covers the output with its sprite in the middle, and a
# key ends it with exit code 0.
source "$(dirname "$0")/lib.sh"
need convert
start_xvfb
start_weston x11
make_test_home block=00ff00
# The X pointer over weston's window, so that X gives it the keyboard.
DISPLAY=$DISPLAY_FOR_WESTON xdotool mousemove 600 400
start_saver /s
wait_presents 10
still_running 0.5
DISPLAY=$DISPLAY_FOR_WESTON xwd -root -silent | convert xwd:- "png:$WORK/screen.png"
# weston's window shows the output at the top left of the X screen.
# (X's 24-bit visual may round the green a little.)
[[ "$(pixel_at "$WORK/screen.png" 320 240)" == 00F[0-9A-F]00 ]] || fail "no sprite in the middle of the output"
[ "$(pixel_at "$WORK/screen.png" 5 5)" = "000000" ] || fail "the output is not covered black (weston's panel shows?)"
[ "$(pixel_at "$WORK/screen.png" 630 470)" = "000000" ] || fail "the output's corner is not black"
# The X pointer stays where it was parked: the key alone ends the saver.
DISPLAY=$DISPLAY_FOR_WESTON xdotool key space
expect_exit 0
echo "ok: full screen without layer-shell; a key ends it"
