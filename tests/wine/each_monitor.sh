# A sprite on every monitor under Wine (Xorg's dummy driver, two RandR
# outputs of 1024 x 768 side by side, the primary on the left), with
# Monitors=each in the tovik.ini beside tovik.scr: the saver on the primary
# starts a copy for the other monitor, whose window is that monitor; each
# monitor shows a sprite at some time, the two not mirror images of each
# other; one key ends both with exit code 0, and no copy is left in Wine's
# process list; a move over the other monitor ends both too, and the first
# saver killed outright leaves no copy either. Without the setting, one
# saver runs.
set -euo pipefail
if [ -z "${TOVIK_WINE_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    run_on_xorg_dummy TOVIK_WINE_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

SHOTS=12
xsetroot -solid white
make_home
cp "$WIN_TESTS/window_probe.exe" "$HOME_DIR/"
# Wine reads the monitors when its server starts: the one that checked that
# tovik.scr runs may have known one monitor.
wineserver -k 2>/dev/null || true
wineserver -w

probe() {
    (cd "$HOME_DIR" && wine window_probe.exe "$@") 2>&1 | tr -d '\r'
}

# The lit (not black) pixels of the area WxH+X+Y of the picture $1.
lit_pixels() {
    convert "$1" -crop "$2" +repage -fill white +opaque black -colorspace gray -format "%[fx:int(mean*w*h+0.5)]" info:
}

# A monitor that is not there, or no number, is said and ends with exit
# code 2.
for word in 3 x; do
    code=0
    (cd "$HOME_DIR" && wine tovik.scr /s --monitor $word) >/dev/null 2>"$WORK/copy.err" || code=$?
    [ $code -eq 2 ] && grep -q -- "--monitor" "$WORK/copy.err" ||
        fail "--monitor $word: exit code $code: $(cat "$WORK/copy.err")"
done
echo "ok: --monitor 3 and --monitor x refused: $(tr -d '\r' <"$WORK/copy.err")"

# The default: one saver, however many monitors.
xdotool mousemove 10 10
start_saver /s
wait_window "2048x768+0+0"
sleep 1
[ "$(probe processes tovik.scr)" = "processes 1" ] || fail "without Monitors=each: $(probe processes tovik.scr)"
xdotool key space
expect_exit 0
echo "ok: without the setting, one saver"

sed -i 's/^\[Tovik\]\r\?$/&\nMonitors=each/' "$HOME_DIR/tovik.ini"
grep -q '^Monitors=each' "$HOME_DIR/tovik.ini" || fail "no [Tovik] in tovik.ini to set Monitors=each in"
start_saver /s
wait_window "2048x768+0+0"
wait_window "1024x768+1024+0"
probe savers 2 >"$WORK/savers.out" || fail "not two saver windows: $(cat "$WORK/savers.out")"
grep -qx "rect 1024 0 2048 768" "$WORK/savers.out" ||
    fail "no window of the other monitor: $(cat "$WORK/savers.out")"
[ "$(probe processes tovik.scr)" = "processes 2" ] || fail "with Monitors=each: $(probe processes tovik.scr)"

# Each monitor lit at some time; in a screenshot where both are lit, the
# two differ (each monitor's sprite goes its own way).
lit_left=0 lit_right=0 differ=0
for shot in $(seq $SHOTS); do
    screenshot "$WORK/shot.png"
    convert "$WORK/shot.png" -crop 1024x768+0+0 +repage "$WORK/left.png"
    convert "$WORK/shot.png" -crop 1024x768+1024+0 +repage "$WORK/right.png"
    left=$(lit_pixels "$WORK/shot.png" 1024x768+0+0)
    right=$(lit_pixels "$WORK/shot.png" 1024x768+1024+0)
    [ "$left" -gt 0 ] && lit_left=$((lit_left + 1))
    [ "$right" -gt 0 ] && lit_right=$((lit_right + 1))
    if [ "$left" -gt 0 ] && [ "$right" -gt 0 ]; then
        flipped=$(convert "$WORK/left.png" -flop png:- | compare -metric AE - "$WORK/right.png" null: 2>&1 || true)
        same=$(compare -metric AE "$WORK/left.png" "$WORK/right.png" null: 2>&1 || true)
        [ "${same%% *}" != 0 ] && [ "${flipped%% *}" != 0 ] && differ=$((differ + 1))
    fi
    [ $shot -eq 1 ] && cp "$WORK/shot.png" "$BUILD/wine/each_monitor$REPORT_SUFFIX.png"
    sleep 0.25
done
[ $lit_left -gt 0 ] || fail "the primary monitor was black in all $SHOTS screenshots"
[ $lit_right -gt 0 ] || fail "the other monitor was black in all $SHOTS screenshots"
[ $differ -gt 0 ] || fail "the two monitors showed the same (or mirrored) picture in every screenshot where both were lit"
echo "ok: the primary lit in $lit_left, the other in $lit_right of $SHOTS screenshots, the two different in $differ"

# Within 5 s no tovik.scr is left in Wine's process list; else fails,
# saying that after $1.
expect_no_copy() {
    local tries=0
    until [ "$(probe processes tovik.scr)" = "processes 0" ]; do
        tries=$((tries + 1))
        [ $tries -gt 10 ] && fail "$1: a copy outlived the saver: $(probe processes tovik.scr)"
        sleep 0.5
    done
}

# Ends the group with the input "$@" (xdotool's words): the saver ends with
# exit code 0, and no copy is left.
expect_all_end() {
    xdotool "$@"
    expect_exit 0
    expect_no_copy "xdotool $*"
}

expect_all_end key space
echo "ok: one key ended both with exit code 0, and no copy is left"

# A move over the other monitor ends the copy there, and with it the first.
xdotool mousemove 10 10
start_saver /s
wait_window "2048x768+0+0"
wait_window "1024x768+1024+0"
sleep 1
expect_all_end mousemove 1500 400
echo "ok: a move over the other monitor ended both with exit code 0, and no copy is left"

# The first saver killed outright: its job ends the copy all the same.
xdotool mousemove 10 10
start_saver /s
wait_window "2048x768+0+0"
wait_window "1024x768+1024+0"
kill -9 "$SAVER_PID"
wait "$SAVER_PID" 2>/dev/null || true
SAVER_PID=""
expect_no_copy "the first saver killed"
echo "ok: the first saver killed, the copy ended with it"
