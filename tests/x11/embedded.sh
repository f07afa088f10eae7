# Run by a screen-saver daemon in a window of its own: the saver draws inside
# that window, takes its size as the screen, touches nothing outside it, and
# ends on SIGTERM.
source "$(dirname "$0")/lib.sh"

open_test_window 320x200+100+80
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
screenshot "$WORK/before.png"

for how in option environment; do
    if [ $how = option ]; then
        start_saver /s --window-id "$WINDOW"
    else
        XSCREENSAVER_WINDOW=$WINDOW start_saver /s
    fi
    wait_presents 10
    kill -STOP "$SAVER_PID"
    sleep 0.1
    read -r x y w h frame presents first < "$WORK/state"
    screenshot "$WORK/after.png"
    kill -CONT "$SAVER_PID"
    box="rectangle $X,$Y $((X + WIDTH - 1)),$((Y + HEIGHT - 1))"
    # Outside the window nothing changed.
    convert "$WORK/before.png" -fill black -draw "$box" "$WORK/before-out.png"
    convert "$WORK/after.png" -fill black -draw "$box" "$WORK/after-out.png"
    changed=$(compare -metric AE "$WORK/before-out.png" "$WORK/after-out.png" null: 2>&1 || true)
    [ "$changed" = 0 ] || fail "$how: $changed pixels changed outside the window"
    # Inside, the sprite stands where the saver says, in window coordinates,
    # on black.
    inside=$(max_value "$WORK/after.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -crop "${w}x${h}+${x}+${y}" +repage)
    [ "$inside" != 0 ] || fail "$how: no sprite at $x,$y in the window"
    # The saver took the window's size as its screen.
    [ "$x" -le "$WIDTH" ] && [ "$y" -le "$HEIGHT" ] || fail "$how: sprite at $x,$y outside ${WIDTH}x${HEIGHT}"
    kill -TERM "$SAVER_PID"
    expect_exit 0
    echo "ok: embedded by $how into a ${WIDTH}x${HEIGHT} window"
done
