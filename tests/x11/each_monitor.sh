# Under Xvfb with two RandR monitors of different sizes (xrandr
# --setmonitor) and --each-monitor: a sprite moves on each monitor, the two
# on their own (another place on each), and one key ends both, the first
# saver with exit code 0 and nothing left behind, no copy left running.
SCREEN_SIZE=1440x600
source "$(dirname "$0")/lib.sh"
command -v xrandr >/dev/null && command -v compare >/dev/null || { echo "SKIP: no xrandr"; exit 77; }
xrandr --setmonitor '*left' 640/169x480/127+0+0 screen >/dev/null
xrandr --setmonitor right 800/211x600/159+640+0 none >/dev/null
xsetroot -solid white
BLOCK=40 STEP=6 make_home "$WORK/home" block=ff0000

xdotool mousemove 630 590
SAVER_EXE="$WORK/home/tovik" start_saver /s --each-monitor
wait_presents 10
sleep 1
each_moves_its_own_sprite screenshot 640x480+0+0 800x600+640+0
echo "ok: a sprite moves on each monitor, each on its own"

xdotool key a
expect_exit 0
sleep 0.2
! pgrep -f "$WORK/home/tovik" >/dev/null || fail "a copy runs on: $(pgrep -af "$WORK/home/tovik")"
echo "ok: one key ends both"
