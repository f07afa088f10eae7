# Two monitors of different sizes under Wine (Xorg's dummy driver), the
# primary left of, right of, above and below the other, and both bigger and
# smaller than it (right of and below give the virtual screen negative
# coordinates): while the saver runs, the monitor without the sprite is black
# in every screenshot. A sprite that leaves the primary's edge must be cut
# there, not left on the other monitor, where nothing erases it.
#
# The sequence is the demo made fast (1 ms a pass, 8 pixels a step), so that
# sprites wander off the primary's sides many times a run. Each layout is
# looked at TOVIK_LAYOUT_SHOTS times (13 by default) over
# TOVIK_LAYOUT_SECONDS (5), which sees the sprites cross a side several
# times; a run by hand may look longer. The lit pixels
# of the other monitor in each screenshot go to the report
# BINARY_DIR/wine/monitor_layouts.md.
set -euo pipefail
if [ -z "${TOVIK_WINE_INNER:-}" ]; then
    source "$(dirname "$0")/../support/xorg_dummy.sh"
    XORG_DUMMY_VIRTUAL="3200 2104" run_on_xorg_dummy TOVIK_WINE_INNER "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

SHOTS=${TOVIK_LAYOUT_SHOTS:-13}
SECONDS_EACH=${TOVIK_LAYOUT_SECONDS:-5}
PAUSE=$(awk -v s="$SECONDS_EACH" -v n="$SHOTS" 'BEGIN { printf "%.3f", s / n }')
REPORT="$BUILD/wine/monitor_layouts$REPORT_SUFFIX.md"
BIG=1920x1080
SMALL=1280x1024

xsetroot -solid white
# The dummy outputs list the modes that fit; one already listed is not
# added again.
for output in DUMMY0 DUMMY1; do
    for mode in $SMALL $BIG; do
        xrandr | awk -v o=$output -v m=$mode '/^[^ ]/ { on = $1 == o } on && $1 == m { found = 1 } END { exit !found }' ||
            xrandr --addmode $output $mode
    done
done
make_home
sed -i -e 's/^Speed=.*/Speed=1/' -e 's/^\(Effect=[^|]*|[^|]*\)|.*/\1|8/' "$HOME_DIR/TOVIK/demo.seq"

# The lit (not black) pixels of the area WxH+X+Y of the picture $1.
lit_pixels() {
    convert "$1" -crop "$2" +repage -fill white +opaque black -colorspace gray -format "%[fx:int(mean*w*h+0.5)]" info:
}

{
    echo "# The other monitor, $SHOTS screenshots over $SECONDS_EACH s a layout ($ARCH)"
    echo
    echo "| layout | primary | other | screenshots not black | most lit pixels |"
    echo "|---|---|---|---|---|"
} >"$REPORT"

# layout PLACE PRIMARY_MODE OTHER_MODE: the primary (DUMMY0) PLACE of the
# other (DUMMY1).
layout() {
    local place=$1 primary=$2 other=$3
    local pw=${primary%x*} ph=${primary#*x} ow=${other%x*} oh=${other#*x}
    local px=0 py=0 ox=0 oy=0 width height
    case $place in
    left) ox=$pw ;;
    right) px=$ow ;;
    above) oy=$ph ;;
    below) py=$oh ;;
    esac
    width=$(( px + pw > ox + ow ? px + pw : ox + ow ))
    height=$(( py + ph > oy + oh ? py + ph : oy + oh ))
    xrandr --fb ${width}x$height --output DUMMY0 --mode "$primary" --pos ${px}x$py --primary \
        --output DUMMY1 --mode "$other" --pos ${ox}x$oy
    local where="primary $primary ${place/%t/t of} $other"
    # Wine reads the monitors when its server starts.
    wineserver -k 2>/dev/null || true
    wineserver -w
    xdotool mousemove $((px + 10)) $((py + 10))
    start_saver /s
    wait_window "${width}x$height+0+0"
    local tries=0
    until screenshot "$WORK/shot.png" && [ "$(max_value "$WORK/shot.png" -crop ${primary}+$px+$py +repage)" != 0 ]; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && fail "$where: nothing drawn on the primary monitor within 10 s"
        sleep 0.1
    done
    local shot lit dark=0 most=0 first=""
    for shot in $(seq "$SHOTS"); do
        screenshot "$WORK/shot.png"
        lit=$(lit_pixels "$WORK/shot.png" "${other}+$ox+$oy")
        if [ "$lit" -eq 0 ]; then
            dark=$((dark + 1))
        else
            [ -n "$first" ] || { first=$shot; cp "$WORK/shot.png" "$BUILD/wine/monitor_layouts$REPORT_SUFFIX-$place-$primary.png"; }
        fi
        [ "$lit" -gt "$most" ] && most=$lit
        sleep "$PAUSE"
    done
    echo "| $place | $primary | $other | $((SHOTS - dark)) of $SHOTS | $most |" >>"$REPORT"
    xdotool key space
    expect_exit 0
    if [ "$dark" -eq "$SHOTS" ]; then
        echo "ok: $where: the other monitor black in $SHOTS of $SHOTS screenshots"
    else
        FAILED+=("$where: the other monitor was not black in $((SHOTS - dark)) of $SHOTS screenshots (first: number $first, up to $most lit pixels)")
    fi
}

# Every layout is looked at, and the report holds them all, before the
# test fails.
FAILED=()
for place in left right above below; do
    layout $place $BIG $SMALL
    layout $place $SMALL $BIG
done
[ ${#FAILED[@]} -eq 0 ] || fail "$(printf '%s\n' "${FAILED[@]}")"
