# A change of the display during a full-screen run under Wine (Xorg's dummy
# driver, two monitors side by side; the second monitor's mode changed
# through ChangeDisplaySettingsEx, as the display settings or a game change
# it): the saver's window follows the virtual screen as it grows and as it
# shrinks, black where it grew, the sprite still on the primary monitor.
set -euo pipefail
if [ -z "${TOVIK_WINE_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    run_on_xorg_dummy TOVIK_WINE_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

xsetroot -solid white
make_home
cp "$WIN_TESTS/window_probe.exe" "$WIN_TESTS/display_mode.exe" "$HOME_DIR/"
# Wine reads the monitors when its server starts: the one that checked that
# tovik.scr runs knew one monitor.
wineserver -k 2>/dev/null || true
wineserver -w

# Sets the second monitor to WIDTH x HEIGHT (Wine keeps it right of the
# primary); the virtual screen is then 1024 + WIDTH wide.
second_to() {
    (cd "$HOME_DIR" && wine display_mode.exe 2 "$1" "$2") >"$WORK/mode.raw" 2>&1 || true
    tr -d '\r' <"$WORK/mode.raw" | grep -qx "changed $((1024 + $1)) 768" ||
        fail "the second monitor was not set to $1 x $2: $(cat "$WORK/mode.raw")"
}

# Waits until the saver's window is 0 0 RIGHT 768.
wait_rect() {
    local tries=0
    until (cd "$HOME_DIR" && wine window_probe.exe saver) 2>&1 | tr -d '\r' >"$WORK/probe.out" &&
        grep -qx "rect 0 0 $1 768" "$WORK/probe.out"; do
        tries=$((tries + 1))
        [ $tries -gt 25 ] && fail "the window is not the virtual screen, 0 0 $1 768: $(head -1 "$WORK/probe.out")"
        sleep 0.2
    done
}

# The sprite on the primary monitor, and black from its right edge to the
# virtual screen's (RIGHT).
wait_shown() {
    local tries=0
    until screenshot "$WORK/shot.png" &&
        [ "$(max_value "$WORK/shot.png" -crop 1024x768+0+0 +repage)" != 0 ] &&
        [ "$(max_value "$WORK/shot.png" -crop "$(($1 - 1024))x600+1024+0" +repage)" = 0 ]; do
        tries=$((tries + 1))
        [ $tries -gt 50 ] && fail "with the virtual screen $1 wide, not the sprite on the primary and black right of it"
        sleep 0.2
    done
}

second_to 800 600
# Wine moves the pointer to the primary monitor's right edge while it
# changes a mode, and a move of more than 10 pixels ends the saver: the
# pointer waits there.
xdotool mousemove 1022 300
start_saver /s
wait_window "1824x768+0+0"
wait_rect 1824
wait_shown 1824
second_to 1024 768
wait_rect 2048
wait_shown 2048
echo "ok: the virtual screen grew: the window covers it, black, the sprite on the primary"
second_to 800 600
wait_rect 1824
wait_shown 1824
kill -0 "$SAVER_PID" 2>/dev/null || fail "tovik.scr ended at a change of the display"
echo "ok: the virtual screen shrank: the window follows it"
xdotool mousemove 1500 300
expect_exit 0
echo "ok: a move over the second monitor still ends it"
