# Run by a screen-saver daemon in a window of its own: the saver draws inside
# that window, takes its size as the screen, touches nothing outside it, and
# ends on SIGTERM or when the window goes. In a window much smaller than the
# display (a preview) it shows a miniature of the full screen.
source "$(dirname "$0")/lib.sh"

# About the display's size: the window is the screen, one to one.
open_test_window 600x440+20+20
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

# A preview, a quarter of the display's area: the saver's screen is the
# window's size twice over, shown at half size, so a still sprite in its
# middle shows at half its size in the middle of the window.
make_home "$WORK/home" block=30c060
open_test_window 320x200+150+100
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
SAVER_EXE="$WORK/home/tovik" start_saver --window-id "$WINDOW"
wait_presents 10
read -r x y w h frame presents first <"$WORK/state"
[ "$x" -eq $(((2 * WIDTH - BLOCK) / 2)) ] && [ "$y" -eq $(((2 * HEIGHT - BLOCK) / 2)) ] ||
    fail "the sprite stands at $x,$y: the screen is not ${WIDTH}x${HEIGHT} twice over"
screenshot "$WORK/preview.png"
convert "$WORK/preview.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black +opaque "#30c060" \
    -trim -format "%w %h %X %Y\n" info: >"$WORK/box" 2>/dev/null
read -r bw bh bx by <"$WORK/box"
bx=${bx#+}
by=${by#+}
half=$((BLOCK / 2))
[ "$bw" -eq $half ] && [ "$bh" -eq $half ] || fail "the sprite shows ${bw}x${bh}, not ${half}x${half}"
[ "$bx" -eq $((x / 2)) ] && [ "$by" -eq $((y / 2)) ] || fail "the sprite shows at $bx,$by, not $((x / 2)),$((y / 2))"
kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: a ${BLOCK}-pixel sprite shows ${bw}x${bh} in a ${WIDTH}x${HEIGHT} preview"

# The window's maker destroys it while the saver draws in it (a settings
# dialog closing with its preview): the saver ends as if told to, cleanly.
open_test_window 320x200+150+100
SAVER_EXE="$WORK/home/tovik" start_saver --window-id "$WINDOW"
wait_presents 10
kill "$WINDOW_PID"
expect_exit 0
if grep -q "X Error" "$WORK/saver.err"; then fail "the gone window broke the saver: $(cat "$WORK/saver.err")"; fi
echo "ok: the window destroyed under it ends the saver cleanly"

# The same with a sequence that shows nothing, so that the saver makes no
# request on the window that would find it gone: it still ends when the
# window goes, and does not live on holding its lock.
open_test_window 320x200+150+100
SAVER_EXE="$WORK/home/tovik" start_saver --window-id "$WINDOW" --sequence nosuch
sleep 0.5
kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver with nothing to show ended before its window went"
kill "$WINDOW_PID"
expect_exit 0
echo "ok: the window destroyed under a saver with nothing to show ends it"
