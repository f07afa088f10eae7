# A change of display mode under the running full-screen saver (xrandr on
# Xorg's dummy driver): the saver's window covers the new size, black where
# the desktop would show, and the sprite bounces within the new edges, as the
# --window preview does when it is resized.
set -euo pipefail
if [ -z "${TOVIK_X11_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    run_on_xorg_dummy TOVIK_X11_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

xrandr --output DUMMY1 --off
xrandr --output DUMMY0 --mode 1024x768 --pos 0x0 --primary
xsetroot -solid white

# The saver's window's size, as WxH.
window_size() {
    local id
    id=$(xdotool search --class Tovik | head -1)
    xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# Waits until the saver's window is WxH.
wait_window_size() {
    for i in $(seq 300); do
        [ "$(window_size 2>/dev/null)" = "$1" ] && return 0
        sleep 0.01
    done
    fail "the saver's window is $(window_size) after the change to $1"
}

# Samples the sprite's place for about SECONDS. Up and down it bounces
# between the edges (it wanders off only to the left or the right): once it
# is inside the height it must stay there. Sets REACHED to the largest right
# edge at which the whole sprite was on the screen of W x H.
watch_sprite() {
    local width=$1 height=$2 seconds=$3 inside=0 x y w h rest
    REACHED=0
    for i in $(seq $((seconds * 50))); do
        read -r x y w h rest <"$WORK/state"
        if [ "$y" -ge 0 ] && [ $((y + h)) -le "$height" ]; then
            inside=1
        elif [ $inside -eq 1 ]; then
            fail "the sprite at $x,$y (${w}x$h) leaves the ${width}x$height screen"
        fi
        if [ "$x" -ge 0 ] && [ $((x + w)) -le "$width" ] && [ $((x + w)) -gt "$REACHED" ]; then
            REACHED=$((x + w))
        fi
        sleep 0.02
    done
    [ $inside -eq 1 ] || fail "the sprite never came inside the ${width}x$height screen"
    [ "$REACHED" -gt 0 ] || fail "the sprite was never wholly inside the ${width}x$height screen"
}

BLOCK=100 STEP=16 make_home "$WORK/home" block=30c060
SAVER_EXE="$WORK/home/tovik" start_saver /s
wait_presents 10
wait_window_size 1024x768

# Larger: the window grows to cover the new width, and the sprite goes out
# into it.
xrandr --output DUMMY0 --mode 1368x768
wait_window_size 1368x768
watch_sprite 1368 768 5
[ "$REACHED" -gt 1024 ] || fail "the sprite stays in the old 1024 pixels (right edge at most $REACHED)"
screenshot "$WORK/grown.png"
# The white desktop would show in the new strip at the right: each of its
# columns has black in it.
strip=$(convert "$WORK/grown.png" -crop 344x768+1024+0 +repage -scale 344x1! -format "%[max]" info:)
[ "$strip" != 65535 ] || fail "the desktop shows at the right of the grown screen"
echo "ok: after a change to 1368x768 the window covers it, the sprite reaches x+w=$REACHED"

# Smaller: the window shrinks with the screen, and the sprite comes back
# inside and stays there.
xrandr --output DUMMY0 --mode 640x480
wait_window_size 640x480
watch_sprite 640 480 4
echo "ok: after a change to 640x480 the window covers it and the sprite bounces within it"

xdotool key space
expect_exit 0
