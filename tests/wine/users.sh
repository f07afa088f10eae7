# Per-user settings under Wine, as an ordinary user (a prefix of the user's
# own, made by this test) with the program installed under
# C:\Program Files\Tovik where the user may not write: /c stores its answers
# in %APPDATA%\Tovik\tovik.ini, a copy of the program's that keeps what the
# answers leave alone; the saver then reads that file, and the user's own
# sequence and frame beside it, and draws that frame exactly as
# tovik-record does. A save that cannot be done shows one box naming the
# file and the reason, and the setup exits with code 3.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: making the test's user needs root"; exit 77; }
source "$(dirname "$0")/../support/wine_user.sh"
wine_user tovik-wine

PROGRAM="$USER_DIR/prefix/drive_c/Program Files/Tovik"
APPDATA="$USER_DIR/prefix/drive_c/users/$USER_NAME/AppData/Roaming"
mkdir -p "$PROGRAM"
cp -r "$PACKAGE/tovik.scr" "$PACKAGE/tovik.ini" "$PACKAGE/TOVIK" "$WIN_TESTS/window_probe.exe" "$PROGRAM/"
chown -R root:root "$PROGRAM"
chmod -R go-w "$PROGRAM"
as_user touch "$PROGRAM/probe" 2>/dev/null && fail "the user may write in the program's folder"

# Starts tovik.scr of the program's folder as the user; the words given are
# its command line.
start_user_saver() {
    SAVER_START=(start_user_saver "$@")
    rm -f "$WORK/saver.err"
    (cd "$PROGRAM" && as_user wine tovik.scr "$@") 2>"$WORK/saver.err" &
    SAVER_PID=$!
}
# Waits for the box titled $1 of the user's saver; prints its text.
box_text() {
    # Into a file, not a pipe: the Wine server it may start keeps its output.
    (cd "$PROGRAM" && as_user wine window_probe.exe box "$1") >"$WORK/box.raw" 2>&1 ||
        fail "no box \"$1\": $(cat "$WORK/box.raw")"
    tr -d '\r' <"$WORK/box.raw" >"$WORK/box.out"
    cat "$WORK/box.out"
}

# The demo's 256 colours: Yes takes 16; the speed (Medium) kept with No.
cp "$PROGRAM/tovik.ini" "$WORK/program.ini"
start_user_saver /c
box_text "Tovik Setup" >/dev/null
answer_box "Tovik Setup" y
box_text "Tovik Speed Setup" | grep -q "^text Speed is set to Medium" || fail "the speed box: $(cat "$WORK/box.out")"
answer_box "Tovik Speed Setup" n
expect_exit 0
mine="$APPDATA/Tovik/tovik.ini"
[ -f "$mine" ] || fail "no $mine: $(find "$APPDATA" -maxdepth 2)"
expected=$(sed 's/^Palette=.*/Palette=16col/' "$WORK/program.ini" | tr -d '\r' | grep -v '^$')
[ "$(tr -d '\r' <"$mine" | grep -v '^$')" = "$expected" ] ||
    fail "%APPDATA%\\Tovik\\tovik.ini holds $(od -c "$mine"), expected the program's with Palette=16col"
cmp -s "$PROGRAM/tovik.ini" "$WORK/program.ini" || fail "the program's tovik.ini changed"
echo "ok: /c stores the answers in %APPDATA%\\Tovik\\tovik.ini"

# The user's own sequence, named in the user's tovik.ini: one frame held
# still in the middle of the screen.
frame="$(dirname "$0")/../fixtures/bmp/rgb24.bmp"
mkdir -p "$APPDATA/Tovik/TOVIK"
cp "$frame" "$APPDATA/Tovik/TOVIK/mine.bmp"
printf '[Index]\r\nSpeed=200\r\nItems=1\r\n01=Hold\r\n[Hold]\r\nEffect=Hold|0|0\r\nItems=1\r\n01=mine.bmp\r\n' \
    >"$APPDATA/Tovik/TOVIK/mine.seq"
sed -i 's/^Current=.*/Current=mine\r/' "$mine"
chown -R "$USER_NAME:" "$APPDATA/Tovik"
mkdir -p "$WORK/expected/tovik"
cp "$mine" "$WORK/expected/tovik.ini"
cp "$APPDATA/Tovik/TOVIK/mine.seq" "$APPDATA/Tovik/TOVIK/mine.bmp" "$WORK/expected/tovik/"
"$BUILD/tovik-record" --home "$WORK/expected" --screen "$SCREEN_SIZE" --passes 1 --png-every 1 \
    --out "$WORK/record" >/dev/null 2>&1 || fail "tovik-record failed"
start_user_saver /s
wait_window "${SCREEN_SIZE}+0+0"
tries=0
until [ "$(compare -metric AE "$WORK/shot.png" "$WORK/record/pass-000001.png" null: 2>&1 || true)" = 0 ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "the screen is not the user's frame as tovik-record draws it"
    sleep 0.1
    screenshot "$WORK/shot.png"
done
xdotool key space
expect_exit 0
echo "ok: the saver reads %APPDATA%\\Tovik\\tovik.ini and the user's own sequence"

# The user's file read-only: the answers cannot be saved. (It holds 16
# colours now: the first box offers 256.)
chmod a-w "$mine"
cp "$mine" "$WORK/before.ini"
start_user_saver /c
box_text "Tovik Palette Setup" >/dev/null
answer_box "Tovik Palette Setup" y
box_text "Tovik Speed Setup" >/dev/null
answer_box "Tovik Speed Setup" n
box_text "Tovik" | grep -q "^text The settings could not be saved to C:\\\\users\\\\$USER_NAME\\\\AppData\\\\Roaming\\\\Tovik\\\\tovik.ini: " ||
    fail "the box says: $(cat "$WORK/box.out")"
grep -Eqi "tovik.ini: .*(denied|read-only)" "$WORK/box.out" || fail "the box gives no reason: $(cat "$WORK/box.out")"
answer_box "Tovik" Return
expect_exit 3
cmp -s "$mine" "$WORK/before.ini" || fail "the read-only file changed"
echo "ok: a save that cannot be done shows one box naming the file and why, and exit code 3"
