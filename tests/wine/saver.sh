# /s under Wine: the saver's window covers the screen, the demo is drawn on
# black, and a key, a click or a movement of the mouse ends it with exit
# code 0; a move of 5 pixels (a bumped desk) does not, one of 30 does. A second copy started meanwhile ends at once with exit code 1.
# Installed in a folder whose name is not ASCII, it still finds its frames.
source "$(dirname "$0")/lib.sh"

make_home
for input in "key space" "click 1" "mousemove 200 30"; do
    xdotool mousemove 10 10
    start_saver /s
    wait_window "${SCREEN_SIZE}+0+0"
    wait_drawn
    # The window is black but for the sprite: its corners are black.
    [ "$(max_value "$WORK/shot.png" -crop 8x8+0+0 +repage)" = 0 ] || fail "the corner is not black"
    if [ "$input" = "key space" ]; then
        code=0
        (cd "$HOME_DIR" && wine tovik.scr /s) 2>/dev/null || code=$?
        [ "$code" -eq 1 ] || fail "a second copy exited with $code, expected 1"
        code=0
        (cd "$HOME_DIR" && wine tovik.scr /c) 2>/dev/null || code=$?
        [ "$code" -eq 1 ] || fail "a second copy for setup exited with $code, expected 1"
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the first copy ended with the second"
        echo "ok: a second copy ends with exit code 1"
    fi
    # shellcheck disable=SC2086
    xdotool $input
    expect_exit 0
    echo "ok: the demo covers the screen and \"$input\" ends it with exit code 0"
done

xdotool mousemove 10 10
start_saver /s
wait_window "${SCREEN_SIZE}+0+0"
wait_drawn
xdotool mousemove_relative 5 0
# A move that ended it would end the saver within about 2 s (destroying a
# window under Wine without a window manager): after 3 s it must still run.
sleep 3
kill -0 "$SAVER_PID" 2>/dev/null || fail "a move of 5 pixels ended the saver"
xdotool mousemove_relative 30 0
expect_exit 0
echo "ok: a move of 5 pixels leaves it running, one of 30 ends it with exit code 0"

# The frames' names go to the file system as the program built them, in the
# platform's ANSI character set: converted to OEM they would name no file.
make_home "Ordnér"
start_saver /s
wait_window "${SCREEN_SIZE}+0+0"
wait_drawn
xdotool key space
expect_exit 0
echo "ok: the demo is drawn from a folder named Ordnér"
