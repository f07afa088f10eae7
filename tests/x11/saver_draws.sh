# The saver covers the screen with black and draws its sprite exactly where
# its own state says the sprite stands.
source "$(dirname "$0")/lib.sh"

start_saver /s
wait_presents 10
for attempt in 1 2 3 4 5; do
    kill -STOP "$SAVER_PID"
    sleep 0.1
    read -r x y w h frame presents first < "$WORK/state"
    screenshot "$WORK/shot.png"
    kill -CONT "$SAVER_PID"
    [ "$(identify -format %wx%h "$WORK/shot.png")" = "$SCREEN_SIZE" ] || fail "the screenshot is not the screen"
    inside=$(max_value "$WORK/shot.png" -crop "${w}x${h}+${x}+${y}" +repage)
    outside=$(max_value "$WORK/shot.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    # A sprite sliding in from beyond an edge may leave a strip of its last
    # frame behind for a moment; then look again.
    if [ "$inside" != 0 ] && [ "$outside" = 0 ]; then break; fi
    [ $attempt -eq 5 ] && fail "sprite at $x,$y ${w}x${h}: inside max $inside, outside max $outside"
    sleep 0.3
done
xdotool key space
expect_exit 0
echo "ok: the sprite at $x,$y (${w}x${h}, frame $frame) on a black screen"
