# A display scaled above 150 % under Wine (200 %, 192 dots per inch, 3840
# pixels wide): the saver's screen is the display halved, each of its pixels
# shown as 2 x 2, so the screen equals tovik-record's picture of a 1920-pixel
# screen doubled, pixel for pixel. At 150 % the same display is not scaled.
SCREEN_SIZE=3840x240
source "$(dirname "$0")/lib.sh"

# The display's scale is the user's setting in the prefix this run's tests
# share: put back as it was (none) when the test ends.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
        fail "cannot set LogPixels to $1"
    wineserver -w
}
trap 'wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1 || true; wineserver -w; cleanup' EXIT

# A home whose sequence holds one frame still in the middle of the screen.
make_home
rm -rf "$HOME_DIR/TOVIK"
mkdir "$HOME_DIR/TOVIK"
cp "$(dirname "$0")/../fixtures/bmp/rgb24.bmp" "$HOME_DIR/TOVIK/frame.bmp"
printf '[Tovik]\r\nCurrent=hold\r\n' >"$HOME_DIR/tovik.ini"
printf '[Index]\r\nSpeed=200\r\nItems=1\r\n01=Hold\r\n[Hold]\r\nEffect=Hold|0|0\r\nItems=1\r\n01=frame.bmp\r\n' \
    >"$HOME_DIR/TOVIK/hold.seq"

# Shows the saver at $1 dots per inch; passes once the screen equals
# tovik-record's picture of a screen $2 in size, scaled by $3.
expect_screen() {
    local dpi=$1 size=$2 scale=$3 tries=0 count
    set_dpi "$dpi"
    rm -rf "$WORK/record"
    "$BUILD/tovik-record" --home "$HOME_DIR" --screen "$size" --passes 1 --png-every 1 \
        --out "$WORK/record" >/dev/null 2>&1 || fail "tovik-record failed"
    convert "$WORK/record/pass-000001.png" -scale "$((100 * scale))%" "$WORK/expected.png"
    start_saver /s
    wait_window "${SCREEN_SIZE}+0+0"
    while :; do
        screenshot "$WORK/shot.png"
        count=$(compare -metric AE "$WORK/shot.png" "$WORK/expected.png" null: 2>&1 || true)
        [ "$count" = 0 ] && break
        tries=$((tries + 1))
        [ $tries -gt 50 ] && fail "at $dpi dpi the screen differs from the $size screen scaled by $scale in $count pixels"
        sleep 0.1
    done
    xdotool key space
    expect_exit 0
    echo "ok: at $dpi dots per inch the saver's screen is $size, each pixel $scale x $scale"
}

expect_screen 192 1920x120 2
expect_screen 144 3840x240 1
