# Two monitors under Wine (Xorg's dummy driver, two RandR outputs side by
# side): the saver's window covers both, its sprite on the primary monitor
# and the other black, whichever of them is primary; a movement of the
# mouse over the other monitor ends it.
set -euo pipefail
if [ -z "${TOVIK_WINE_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    run_on_xorg_dummy TOVIK_WINE_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

xsetroot -solid white
make_home
cp "$WIN_TESTS/window_probe.exe" "$HOME_DIR/"
for primary in DUMMY0 DUMMY1; do
    xrandr --output $primary --primary
    # Wine reads the monitors when its server starts: the one that checked
    # that tovik.scr runs knew one monitor, and the last one the other
    # primary.
    wineserver -k 2>/dev/null || true
    wineserver -w
    left=0
    other=1024
    if [ $primary = DUMMY1 ]; then
        left=1024
        other=0
    fi
    xdotool mousemove $((left + 10)) 10
    start_saver /s
    wait_window "2048x768+0+0"
    (cd "$HOME_DIR" && wine window_probe.exe saver) >"$WORK/probe.raw" 2>&1 || true
    tr -d '\r' <"$WORK/probe.raw" >"$WORK/probe.out"
    grep -qx "rect $((-left)) 0 $((2048 - left)) 768" "$WORK/probe.out" ||
        fail "$primary: the window is not the virtual screen: $(cat "$WORK/probe.out")"
    # The sprite moves on the primary monitor; the other stays black.
    tries=0
    until screenshot "$WORK/shot.png" && [ "$(max_value "$WORK/shot.png" -crop 1024x768+$left+0 +repage)" != 0 ]; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && fail "$primary: nothing drawn on the primary monitor within 10 s"
        sleep 0.1
    done
    for _ in 1 2 3 4 5; do
        [ "$(max_value "$WORK/shot.png" -crop 1024x768+$other+0 +repage)" = 0 ] ||
            fail "$primary: the other monitor is not black"
        sleep 0.2
        screenshot "$WORK/shot.png"
    done
    xdotool mousemove $((other + 500)) 400
    expect_exit 0
    echo "ok: $primary primary: both monitors covered, the sprite on $primary, a move over the other ends it"
done
