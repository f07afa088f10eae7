# Monitors that come, move, go and change places under the running
# full-screen saver (xrandr on Xorg's dummy driver): every monitor is black
# but for the sprite on the primary one, nothing of the white desktop shows
# on any of them, a black window that is no longer wanted goes, a monitor
# that moves under a pointer standing still does not end the saver, and a key
# or a movement still does.
set -euo pipefail
if [ -z "${TOVIK_X11_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    run_on_xorg_dummy TOVIK_X11_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

# One monitor to start with, on a screen twice as wide: the right half is
# desktop that no monitor shows.
xrandr --output DUMMY1 --off --output DUMMY0 --mode 1024x768 --pos 0x0 --primary --fb 2048x768
xsetroot -solid white

# The screen is as wanted: the primary monitor (WxH+X+Y) black but for the
# sprite, each other monitor given all black, and each area given after "--"
# still white (where no monitor is). Sets WHY to what is not so.
screen_is() {
    local primary=$1 x y w h rest area
    shift
    read -r x y w h rest <"$WORK/state"
    screenshot "$WORK/shot.png"
    if [ "$(max_value "$WORK/shot.png" -crop "$primary" +repage -fill black \
        -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")" != 0 ]; then
        WHY="the primary monitor $primary is not black around the sprite"
        return 1
    fi
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        area=$1
        shift
        if [ "$(max_value "$WORK/shot.png" -crop "$area" +repage)" != 0 ]; then
            WHY="the monitor $area is not all black"
            return 1
        fi
    done
    [ $# -eq 0 ] || shift
    for area in "$@"; do
        if [ "$(convert "$WORK/shot.png" -crop "$area" +repage -format "%[min]" info:)" != 65535 ]; then
            WHY="the area $area, on no monitor, is still covered"
            return 1
        fi
    done
}

# Waits until screen_is holds; the saver looks at the monitors once
# a second.
wait_screen() {
    local i
    for i in $(seq 100); do
        screen_is "$@" && return 0
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended: $WHY"
        sleep 0.1
    done
    fail "$WHY (xrandr: $(xrandr --listmonitors | tr '\n' ' '))"
}

BLOCK=100 make_home "$WORK/home" block=30c060
SAVER_EXE="$WORK/home/tovik" start_saver /s
wait_presents 10
wait_screen 1024x768+0+0 -- 1024x768+1024+0

# A monitor comes where the desktop showed: it is covered black. It goes:
# so does its window.
xrandr --setmonitor SIDE 1024/270x768/200+1024+0 none
wait_screen 1024x768+0+0 1024x768+1024+0
xrandr --delmonitor SIDE
wait_screen 1024x768+0+0 -- 1024x768+1024+0
echo "ok: a monitor that comes is covered black; one that goes leaves no black window behind"

# A second output comes on; it moves and shrinks: its black window follows,
# and leaves its old place.
xrandr --addmode DUMMY1 640x480
xrandr --output DUMMY1 --mode 1024x768 --pos 1024x0
wait_screen 1024x768+0+0 1024x768+1024+0
xrandr --output DUMMY1 --mode 640x480 --pos 1200x100 --fb 2048x768
wait_screen 1024x768+0+0 640x480+1200+100 -- 1024x100+1024+0 176x768+1024+0
echo "ok: an output that comes is covered; one that moves and shrinks is covered where it is now, and only there"

# The second output becomes the primary monitor: the sprite goes over to
# it, and the first is covered black in its turn.
xrandr --output DUMMY1 --mode 1024x768 --pos 1024x0 --primary
wait_screen 1024x768+1024+0 1024x768+0+0
echo "ok: the sprite follows the primary monitor, and the one it left is covered"

xdotool key space
expect_exit 0
echo "ok: a key ends the saver"

# The primary monitor moves back under a pointer that stands still: no
# movement, the saver runs on; a real movement, over the black window of the
# other monitor, still ends it.
SAVER_EXE="$WORK/home/tovik" start_saver /s
wait_presents 10
wait_screen 1024x768+1024+0 1024x768+0+0
xrandr --output DUMMY0 --primary
wait_screen 1024x768+0+0 1024x768+1024+0
xdotool mousemove 1500 400
expect_exit 0
echo "ok: a monitor that moves under a still pointer does not end the saver; a movement does"
