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

cut() {
    convert "$1" -crop "$2" +repage "$WORK/$3.png"
}
differ() {
    compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 || true
}

xdotool mousemove 630 590
SAVER_EXE="$WORK/home/tovik" start_saver /s --each-monitor
wait_presents 10
sleep 1
screenshot "$WORK/one.png"
sleep 0.5
screenshot "$WORK/two.png"
# The sprite leaves its trail (its frames have no black margin): each
# monitor shows red, and more of it or elsewhere half a second later.
n=0
for monitor in 640x480+0+0 800x600+640+0; do
    n=$((n + 1))
    cut "$WORK/one.png" $monitor "first$n"
    cut "$WORK/two.png" $monitor "second$n"
    [ "$(convert "$WORK/first$n.png" -fill black +opaque '#FF0000' -format '%[max]' info:)" != 0 ] ||
        fail "monitor $monitor: no sprite"
    [ "$(differ "first$n" "second$n")" != 0 ] || fail "monitor $monitor: the sprite does not move"
done
cut "$WORK/two.png" 640x480+640+0 second3
[ "$(differ second1 second3)" != 0 ] || fail "the two sprites go the same way"
echo "ok: a sprite moves on each monitor, each on its own"

xdotool key a
expect_exit 0
sleep 0.2
! pgrep -f "$WORK/home/tovik" >/dev/null || fail "a copy runs on: $(pgrep -af "$WORK/home/tovik")"
echo "ok: one key ends both"
