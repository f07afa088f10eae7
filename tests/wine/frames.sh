# Our graphics layer against the platform's own, under Wine: each frame is
# shown by a sequence whose step 0 holds the sprite still in the middle of
# the screen, so that every pass draws the first pass's picture again;
# Wine's screen must equal, pixel for pixel, tovik-record's picture of the
# first pass on a screen of the same size. Prints the table of frames
# compared and the result of each, and keeps it in BINARY_DIR/wine/frames.md
# (frames-i686.md for the i686 image).
#
# Wine puts what a thread drew on the X screen only when that thread next
# looks at its messages: the first pass's picture shows once the second
# pass pumps, after Speed (200 ms) has passed.
source "$(dirname "$0")/lib.sh"

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
FRAMES="$WORK/frames"
mkdir -p "$FRAMES"
# The fixtures of every encoder: the classic depths and run-length files,
# today's headers and bit fields, and one PNG file (the platform's bitmap
# creation takes none for the screen: one stands for them all).
cp "$SOURCE"/tests/fixtures/bmp/*.bmp "$SOURCE"/tests/fixtures/images/*.bmp "$FRAMES/"
cp "$SOURCE"/tests/fixtures/images/png_rgb.png "$FRAMES/png_rgb.bmp"
"$BUILD/tovik-wine-frames" "$FRAMES" >/dev/null

# The home folder of a saver that shows frame $1.bmp and holds it still.
frame_home() {
    make_home
    rm -rf "$HOME_DIR/TOVIK"
    mkdir "$HOME_DIR/TOVIK"
    cp "$FRAMES/$1.bmp" "$HOME_DIR/TOVIK/frame.bmp"
    printf '[Tovik]\r\nCurrent=hold\r\n' >"$HOME_DIR/tovik.ini"
    printf '[Index]\r\nSpeed=200\r\nItems=1\r\n01=Hold\r\n[Hold]\r\nEffect=Hold|0|0\r\nItems=1\r\n01=frame.bmp\r\n' \
        >"$HOME_DIR/TOVIK/hold.seq"
}

# Width x height, bits and compression of a frame file, from its header.
describe() {
    local f=$1
    if [ "$(head -c 4 "$f" | od -An -t x1 | tr -d ' ')" = 89504e47 ]; then
        echo "PNG $(identify -format '%wx%h' "png:$f")"
        return
    fi
    field() { od -An -t "$1" -j "$2" -N "$3" "$f" | tr -d ' '; }
    local header w h bits comp
    header=$(field u4 14 4)
    if [ "$header" = 12 ]; then
        echo "$(field u2 18 2)x$(field u2 20 2) $(field u2 24 2)-bit, 12-byte header"
        return
    fi
    w=$(field d4 18 4)
    h=$(field d4 22 4)
    bits=$(field u2 28 2)
    comp=$(field u4 30 4)
    case $comp in 0) comp=RGB ;; 1) comp=RLE8 ;; 2) comp=RLE4 ;; 3) comp=BITFIELDS ;; *) comp="compression $comp" ;; esac
    echo "${w}x${h} ${bits}-bit $comp, $header-byte header"
}

# Frames that Wine draws otherwise than our layer, and why ours stays.
ALPHA="alpha: the platform takes the colour bits as they stand and drops the alpha, ours composites the colour onto black"
declare -A EXPLAINED=(
    [rle8_no_end]="a stream that stops without its end-of-bitmap code: Wine drops the last run, ours keeps every run it read"
    [bmp3_argb32]=$ALPHA
    [v5_argb32]=$ALPHA
    [v5_argb1555]=$ALPHA
    [v5_argb4444]=$ALPHA
    [png_rgb]="PNG bits: the platform makes no bitmap of them for the screen, so the frame stays empty; ours decodes them"
)

differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

failures=0
table="| frame | layout | differing pixels | result |"$'\n'"|---|---|---|---|"
for frame in $(cd "$FRAMES" && ls *.bmp | sed 's/\.bmp$//'); do
    frame_home "$frame"
    rm -rf "$WORK/record"
    "$BUILD/tovik-record" --home "$HOME_DIR" --screen "$SCREEN_SIZE" --passes 1 --png-every 1 \
        --out "$WORK/record" >/dev/null 2>&1 || fail "$frame: tovik-record failed"
    expected="$WORK/record/pass-000001.png"
    [ "$(max_value "$expected")" != 0 ] || fail "$frame: tovik-record's first pass draws nothing"
    start_saver /s
    wait_window "${SCREEN_SIZE}+0+0"
    # Until the screen equals the recorder's picture, look again for up to
    # 5 s: a frame drawn otherwise is compared as it stands then.
    tries=0
    while :; do
        screenshot "$WORK/wine.png"
        count=$(differing "$WORK/wine.png" "$expected")
        [ "$count" = 0 ] && break
        tries=$((tries + 1))
        [ $tries -ge 50 ] && break
        sleep 0.1
    done
    kill -9 "$SAVER_PID"
    wait "$SAVER_PID" 2>/dev/null || true
    SAVER_PID=""
    # A killed program's X windows go with its connection; wait for that.
    while xwininfo -id "$WINDOW" >/dev/null 2>&1; do sleep 0.05; done
    if [ "$count" = 0 ]; then
        result="same"
    elif [ -n "${EXPLAINED[$frame]:-}" ]; then
        result="differs: ${EXPLAINED[$frame]}"
    else
        result="DIFFERENT"
        failures=$((failures + 1))
        cp "$WORK/wine.png" "$BUILD/wine/$frame-wine$REPORT_SUFFIX.png"
        cp "$expected" "$BUILD/wine/$frame-record$REPORT_SUFFIX.png"
    fi
    table+=$'\n'"| $frame | $(describe "$FRAMES/$frame.bmp") | $count | $result |"
done
echo "$table"
# CI prints the table from here.
echo "$table" >"$BUILD/wine/frames$REPORT_SUFFIX.md"
[ $failures -eq 0 ] || fail "$failures frames differ (pictures in $BUILD/wine/)"
echo "ok: every frame as the platform draws it"
