# /c under Wine: the setup asks with the platform's own message boxes, which
# xdotool answers with keys (Y, N, Return for the default Yes, Escape for
# Cancel) and clicks; the user's tovik.ini (%APPDATA%\Tovik\tovik.ini) then
# holds exactly the answers, and the one in the program's folder is never
# written. "/c:HWND",
# as the desktop's settings start the setup, asks the same.
source "$(dirname "$0")/lib.sh"

# Clicks button $1 (1 = leftmost) of the box. The buttons are found in the
# box's picture: on a row through them, each runs from its white highlight
# on the left to its dark shadow on the right.
click_button() {
    local x y width height
    eval "$(xdotool getwindowgeometry --shell "$BOX" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    xwd -id "$BOX" -silent | convert xwd:- "$WORK/box.png"
    read -r x y < <(convert "$WORK/box.png" txt:- | awk -v wanted="$1" '
        /^#/ { next }
        { split($1, at, /[,:]/); colour[at[1] + 0, at[2] + 0] = $3; if (at[1] > w) w = at[1]; if (at[2] > h) h = at[2] }
        END {
            for (y = int(h / 2); y <= h; y++) {
                n = 0; start = -1
                for (x = 0; x < w; x++) {
                    c = colour[x, y]
                    if (c == "#FFFFFF" && start < 0) start = x
                    if (c == "#6A6A6A" && start >= 0 && colour[x + 1, y] != "#6A6A6A") {
                        if (x - start > 20) centre[++n] = int((start + x) / 2)
                        start = -1
                    }
                }
                if (n >= wanted && !found) { found = 1; print centre[wanted], y }
            }
        }')
    [ -n "$x" ] || fail "no button $1 in the box"
    xdotool mousemove $((X + x)) $((Y + y)) click 1
}

# Fails unless the user's tovik.ini holds exactly the bytes printf makes of
# $1.
expect_file() {
    local mine="$USER_SETTINGS/tovik.ini"
    printf "$1" >"$WORK/expected.ini"
    cmp -s "$WORK/expected.ini" "$mine" ||
        fail "$2: the user's tovik.ini holds $(od -c "$mine" 2>&1), expected $(od -c "$WORK/expected.ini")"
}

# No tovik.ini: the 16 colour box; Y takes Yes. The speed (none stored) is
# shown as not set; Return (Yes, the default) steps it to Fast, N stores it.
make_home
rm "$HOME_DIR/tovik.ini"
start_saver /c
answer_box "Tovik Setup" y
answer_box "Tovik Speed Setup" Return
answer_box "Tovik Speed Setup" n
expect_exit 0
expect_file '[Index]\r\nPalette=16col\r\nSpeed=01\r\n' "new file"
[ -e "$HOME_DIR/tovik.ini" ] && fail "a tovik.ini was written in the program's folder"
echo "ok: a new tovik.ini gets the 16 colour palette and the speed Fast"

# A program's file with comments and another section, the user having none
# yet, as the desktop starts the setup (/c:HWND): 256 colours clicked Yes,
# Slow stepped to Fast, then No clicked stores Fast in the user's copy of
# it; nothing else changes. (It has no blank lines: Wine's writer drops
# them where ours keeps every other byte.)
USERS_FILE='; Tovik settings\r\n[Tovik]\r\nCurrent=demo\r\n[Index]\r\nPalette=16col\r\nSpeed=30\r\n; end\r\n'
make_home
printf "$USERS_FILE" >"$HOME_DIR/tovik.ini"
start_saver /c:65580
wait_box "Tovik Palette Setup"
click_button 1
answer_box "Tovik Speed Setup" y
wait_box "Tovik Speed Setup"
click_button 2
expect_exit 0
expect_file '; Tovik settings\r\n[Tovik]\r\nCurrent=demo\r\n[Index]\r\nPalette=256col\r\nSpeed=01\r\n; end\r\n' "user's file"
printf "$USERS_FILE" | cmp -s - "$HOME_DIR/tovik.ini" || fail "the program's tovik.ini changed"
echo "ok: the answers change only their two values, in the user's copy of the file"

# The user's own file: No, then Yes and Escape (Cancel): it stays byte for
# byte.
make_home
mkdir -p "$USER_SETTINGS"
printf "$USERS_FILE" >"$USER_SETTINGS/tovik.ini"
start_saver /c
answer_box "Tovik Palette Setup" n
answer_box "Tovik Speed Setup" y
answer_box "Tovik Speed Setup" Escape
expect_exit 0
expect_file "$USERS_FILE" "cancelled"
echo "ok: No and Cancel leave the file as it was"

# The text of the one box titled $1 now on the screen, as its static
# control holds it, must be $2.
expect_box_text() {
    wait_box "$1"
    (cd "$HOME_DIR" && wine window_probe.exe box "$1") >"$WORK/box.raw" 2>&1 || true
    tr -d '\r' <"$WORK/box.raw" | grep -qxF "text $2" ||
        fail "the box \"$1\" shows: $(cat "$WORK/box.raw"), expected \"$2\""
}

# A tovik.ini without Speed: the box says the speed is not set, Yes shows
# Fast, and No stores 01 (never the 00 that a missing key reads as).
make_home
cp "$WIN_TESTS/window_probe.exe" "$HOME_DIR/"
printf '[Tovik]\r\nCurrent=demo\r\n[Index]\r\nPalette=16col\r\n' >"$HOME_DIR/tovik.ini"
start_saver /c
answer_box "Tovik Palette Setup" n
expect_box_text "Tovik Speed Setup" "Speed is set to not set -- Toggle speed"
xdotool key y
expect_box_text "Tovik Speed Setup" "Speed is set to Fast -- Toggle speed again    "
xdotool key n
expect_exit 0
expect_file '[Tovik]\r\nCurrent=demo\r\n[Index]\r\nPalette=16col\r\nSpeed=01\r\n' "no speed"
echo "ok: no speed stored is shown as not set, Yes shows Fast and No stores 01"
