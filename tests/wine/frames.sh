# Our graphics layer against the platform's own, under Wine: each frame is
# shown by a sequence whose step 0 holds the sprite still in the middle of
# the screen, so that every pass draws the first pass's picture again;
# Wine's screen must equal, pixel for pixel, tovik-record's picture of the
# first pass on a screen of the same size. Prints the table of frames
# compared and the result of each, and keeps it in BINARY_DIR/wine/frames.md.
#
# Wine puts what a thread drew on the X screen only when that thread next
# looks at its messages: the first pass's picture shows once the second
# pass pumps, after Speed (200 ms) has passed.
source "$(dirname "$0")/lib.sh"

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
FRAMES="$WORK/frames"
mkdir -p "$FRAMES"
cp "$SOURCE"/tests/fixtures/bmp/*.bmp "$FRAMES/"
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

# Width x height, bits and compression of a bitmap file, from its header.
describe() {
    local f=$1
    local w h bits comp
    w=$(od -An -t d4 -j 18 -N 4 "$f" | tr -d ' ')
    h=$(od -An -t d4 -j 22 -N 4 "$f" | tr -d ' ')
    bits=$(od -An -t u2 -j 28 -N 2 "$f" | tr -d ' ')
    comp=$(od -An -t u4 -j 30 -N 4 "$f" | tr -d ' ')
    case $comp in 0) comp=RGB ;; 1) comp=RLE8 ;; 2) comp=RLE4 ;; *) comp="compression $comp" ;; esac
    echo "${w}x${h} ${bits}-bit $comp"
}

# Frames that Wine draws otherwise than our layer, and why ours stays.
declare -A EXPLAINED=(
    [rle8_no_end]="a stream that stops without its end-of-bitmap code: Wine drops the last run, ours keeps every run it read"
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
    window=$(wait_window "${SCREEN_SIZE}+0+0")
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
    while xwininfo -id "$window" >/dev/null 2>&1; do sleep 0.05; done
    if [ "$count" = 0 ]; then
        result="same"
    elif [ -n "${EXPLAINED[$frame]:-}" ]; then
        result="differs: ${EXPLAINED[$frame]}"
    else
        result="DIFFERENT"
        failures=$((failures + 1))
        cp "$WORK/wine.png" "$BUILD/wine/$frame-wine.png"
        cp "$expected" "$BUILD/wine/$frame-record.png"
    fi
    table+=$'\n'"| $frame | $(describe "$FRAMES/$frame.bmp") | $count | $result |"
done
echo "$table"
# CI prints the table from here.
echo "$table" >"$BUILD/wine/frames.md"
[ $failures -eq 0 ] || fail "$failures frames differ (pictures in $BUILD/wine/)"
echo "ok: every frame as the platform draws it"
