# Scaling on Wayland goes through wl_surface.set_buffer_scale: on an output
# of scale 2 the default (the output's factor) shows each saver pixel as
# 2 x 2 output pixels, --scale 1 shows the saver at the output's full
# pixels, and --scale 2 on an output of scale 1 is drawn by the saver itself.
source "$(dirname "$0")/lib.sh"
need grim convert
start_sway
BLOCK=40 make_test_home block=ff0000

# The width in pixels of the red square across the middle row of a
# screenshot.
red_width() {
    convert "$1" -crop "${2}x1+0+$3" +repage -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
        -format "%[fx:mean*w]" info:
}

while read -r output_scale words width row expected; do
    swaymsg output HEADLESS-1 scale "$output_scale" >/dev/null
    # shellcheck disable=SC2086
    [ "$words" = - ] && words=""
    start_saver $words /s
    wait_presents 10
    still_running 0.5
    grim "$WORK/shot.png"
    got=$(red_width "$WORK/shot.png" "$width" "$row")
    [ "${got%.*}" -eq "$expected" ] || fail "output scale $output_scale, ${words:-no option}: the square is $got pixels wide, expected $expected"
    kill -TERM "$SAVER_PID"
    expect_exit 0
    echo "ok: output scale $output_scale, ${words:-no option}: the square is $expected pixels wide"
done <<'CASES'
2 - 640 240 80
2 --scale=1 640 240 40
1 --scale=2 640 240 80
1 - 640 240 40
CASES
