# tovik --window [WxH]: the saver in an ordinary window of its own. The
# pointer, clicks, other keys and the focus going elsewhere do not end it; a
# resize gives it a screen of the new size, as a change of display mode
# does; Escape or closing the window ends it with exit code 0.
BLOCK=40
SCREEN_SIZE=${SCREEN_SIZE:-1024x768}
source "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$WORK/config"

STEP=4 make_home "$WORK/home" block=30c060

# The saver's window, once it shows: sets W and its geometry.
find_window() {
    local i
    W=""
    for i in $(seq 500); do
        W=$(xdotool search --pid "$SAVER_PID" 2>/dev/null | head -1 || true)
        [ -n "$W" ] && break
        sleep 0.01
    done
    [ -n "$W" ] || fail "no window of the saver's"
    eval "$(xdotool getwindowgeometry --shell "$W")"
}

presents_now() {
    awk '{ print $6 }' "$WORK/state"
}

# Waits until the saver has shown `more` frames after now: a pass has run
# and handled what came before.
wait_more() {
    wait_presents $(($(presents_now) + $1))
}

# Waits until the sprite's rectangle satisfies the awk condition (on x, y,
# w, h), for at most `passes` frames shown.
wait_sprite() {
    local condition=$1 passes=$2 start
    start=$(presents_now)
    while ! awk "{ x = \$1; y = \$2; w = \$3; h = \$4; exit !($condition) }" "$WORK/state"; do
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended"
        [ $(($(presents_now) - start)) -le "$passes" ] ||
            fail "the sprite never met $condition: $(cat "$WORK/state")"
        sleep 0.01
    done
}

SAVER_EXE="$WORK/home/tovik" start_saver --window 400x300
wait_presents 10
find_window
[ "$WIDTH"x"$HEIGHT" = 400x300 ] || fail "the window is ${WIDTH}x$HEIGHT, not 400x300"

# What ends the saver full screen does not end it here.
open_test_window 100x100+0+0
others=$WINDOW
for input in "mousemove --window $W 200 150" "mousemove --window $W 20 20" "click 1" \
    "click 3" "key a" "key space" "mousemove 5 5" "windowfocus $others" "windowfocus $W"; do
    # shellcheck disable=SC2086
    xdotool $input
    wait_more 10
    kill -0 "$SAVER_PID" 2>/dev/null || fail "\"xdotool $input\" ended the saver"
done
echo "ok: the pointer, clicks, other keys and the focus do not end it"

# Larger: the sprite goes below where the old screen ended. (The bottom and
# the top always bounce; the sides may let it wander off and back.)
xdotool windowsize "$W" 600 400
wait_sprite "y + h > 300" 2000
eval "$(xdotool getwindowgeometry --shell "$W")"
[ "$WIDTH"x"$HEIGHT" = 600x400 ] || fail "the window is ${WIDTH}x$HEIGHT, not 600x400"
# Smaller: the sprite comes back inside and bounces off the new bottom.
xdotool windowsize "$W" 300 200
wait_sprite "y + h <= 200" 2000
start=$(presents_now)
while [ $(($(presents_now) - start)) -lt 100 ]; do
    awk '{ exit !($2 >= 0 && $2 + $4 <= 200) }' "$WORK/state" ||
        fail "the sprite left the 200-pixel-high screen: $(cat "$WORK/state")"
    sleep 0.01
done
wait_sprite "x >= 0 && x + w <= 300" 5000
# And it is drawn where the saver says, in the window.
kill -STOP "$SAVER_PID"
sleep 0.1
read -r x y w h frame presents first <"$WORK/state"
eval "$(xdotool getwindowgeometry --shell "$W")"
screenshot "$WORK/shot.png"
kill -CONT "$SAVER_PID"
[ "$(pixel_at "$WORK/shot.png" $((X + x + w / 2)) $((Y + y + h / 2)))" = 30C060 ] ||
    fail "no sprite at $x,$y in the window"
echo "ok: a resize gives the saver the new size"

xdotool key Escape
expect_exit 0
echo "ok: Escape ends it"

SAVER_EXE="$WORK/home/tovik" start_saver --window
wait_presents 10
find_window
[ "$WIDTH"x"$HEIGHT" = 800x600 ] || fail "the window is ${WIDTH}x$HEIGHT, not 800x600"
python3 "$(dirname "$0")/close_window.py" "$W"
expect_exit 0
echo "ok: closing the window ends it"
