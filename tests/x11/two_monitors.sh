# On an X server that really has two monitors (Xorg's dummy driver, two
# RandR outputs), the saver covers both: its sprite on the primary one, black
# on the other, and the desktop back on both when it ends. Xorg runs as root.
set -euo pipefail
if [ -z "${TOVIK_X11_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    run_on_xorg_dummy TOVIK_X11_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

xsetroot -solid white

make_home "$WORK/home" block=30c060
# Each monitor primary in turn: the sprite goes to the primary one, the
# other is black.
for primary in DUMMY0 DUMMY1; do
    xrandr --output $primary --primary
    left=0
    other=1024
    if [ $primary = DUMMY1 ]; then
        left=1024
        other=0
    fi
    SAVER_EXE="$WORK/home/tovik" start_saver /s
    wait_presents 10
    read -r x y w h frame presents first <"$WORK/state"
    [ "$x" -eq $(((1024 - BLOCK) / 2)) ] && [ "$y" -eq $(((768 - BLOCK) / 2)) ] ||
        fail "$primary: the sprite stands at $x,$y: the saver's screen is not the primary monitor"
    screenshot "$WORK/shot.png"
    # The primary monitor: the sprite where the saver says, black around it.
    [ "$(pixel_at "$WORK/shot.png" $((left + x + w / 2)) $((y + h / 2)))" = 30C060 ] ||
        fail "$primary: no sprite in the middle of the primary monitor"
    rest=$(max_value "$WORK/shot.png" -crop 1024x768+$left+0 +repage -fill black \
        -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    [ "$rest" = 0 ] || fail "$primary: the primary monitor is not black around the sprite"
    # The other monitor: all black.
    [ "$(max_value "$WORK/shot.png" -crop 1024x768+$other+0 +repage)" = 0 ] ||
        fail "$primary: the other monitor is not covered"
    kill -TERM "$SAVER_PID"
    expect_exit 0
    screenshot "$WORK/after.png"
    for monitor in 1024x768+0+0 1024x768+1024+0; do
        [ "$(convert "$WORK/after.png" -crop "$monitor" +repage -format "%[min]" info:)" = 65535 ] ||
            fail "$primary: the desktop is not back on the monitor at $monitor"
    done
done
echo "ok: both monitors covered, the sprite on the primary one (either), the desktop back after"
