# The setup asks with real message boxes on the display: the palette
# question (Yes/No), then the speed question (Yes/No/Cancel) until it is
# answered No or Cancel. Return answers Yes, Escape answers Cancel where there
# is a Cancel button and nothing on a Yes/No box, a click answers the button
# clicked. Only the answers change tovik.ini; every other byte stays. With
# "/c /s" the saver comes after the boxes; a close signal ends the setup.
source "$(dirname "$0")/lib.sh"

# The program reads tovik.ini beside itself unless the user has a copy of
# their own, and writes the user's copy (in XDG_CONFIG_HOME, which lib.sh
# points into the test's folder): each case runs a copy of the program in a
# folder of its own, with no user's folder yet, so neither the build's
# tovik.ini nor the real user's is ever touched.
USER_INI="$XDG_CONFIG_HOME/tovik/tovik.ini"
HOME_DIR="$WORK/home"
make_home() {
    rm -rf "$HOME_DIR"
    mkdir "$HOME_DIR"
    rm -rf "$XDG_CONFIG_HOME"
    cp "$1" "$HOME_DIR/tovik"
    TOVIK="$HOME_DIR/tovik"
}

# The id of the root's child window titled exactly $1 (a box made by SDL has
# no window manager's frame here). xdotool's --name search cannot match the
# UTF-8 titles SDL gives its boxes, so xwininfo's tree is read instead.
window_named() {
    xwininfo -root -children | awk -F'"' -v name="$1" '$2 == name && !found { split($1, id, " "); print id[1]; found = 1 }'
}

# Prints the centre of each button of the box picture $1, left to right, as
# "x y" in the box's coordinates. The buttons are the boxes of the most
# common colour other than the background's (the colour of the corner); the
# row where that colour is widest runs through all of them just inside their
# borders.
button_centres() {
    convert "$1" txt:- | awk '
        /^#/ { next }
        {
            split($1, at, /[,:]/)
            x = at[1] + 0; y = at[2] + 0
            colour[x, y] = $3
            if (x == 0 && y == 0) background = $3
            count[$3]++
            if (x > width) width = x
            if (y > height) height = y
        }
        END {
            for (c in count) if (c != background && count[c] > count[fill]) fill = c
            for (y = 0; y <= height; y++) {
                n = 0
                for (x = 0; x <= width; x++) if (colour[x, y] == fill) n++
                if (n > best) { best = n; row = y }
            }
            for (x = 0; x <= width + 1; x++) {
                inside = x <= width && colour[x, row] == fill
                if (inside && start == "") start = x
                if (!inside && start != "") {
                    # Top and bottom of the button along its left edge,
                    # where no label is drawn.
                    edge = start + 1
                    for (top = row; top > 0 && colour[edge, top - 1] == fill; top--) {}
                    for (bottom = row; bottom < height && colour[edge, bottom + 1] == fill; bottom++) {}
                    if (x - start >= 8) print int((start + x - 1) / 2), int((top + bottom) / 2)
                    start = ""
                }
            }
        }'
}

# Waits for the next box of the setup: titled $1, shown by a box process
# (SDL runs each box in a child process of the program) other than the one
# of the box answered last, on the screen and drawn with $2 buttons. Sets
# BOX (the window), BOX_X and BOX_Y (its origin) and BUTTONS (the centres,
# one "x y" per line).
LAST_BOX_PID=""
wait_box() {
    local title=$1 wanted=$2 tries=0 pid
    BOX=""
    BUTTONS=""
    while :; do
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the setup ended while waiting for the box \"$title\""
        tries=$((tries + 1))
        [ $tries -gt 500 ] && fail "no box \"$title\" with $wanted buttons within 10 s (buttons seen: $(echo $BUTTONS))"
        sleep 0.02
        pid=$(cat /proc/"$SAVER_PID"/task/*/children 2>/dev/null | awk '{ print $1 }' || true)
        [ -n "$pid" ] && [ "$pid" != "$LAST_BOX_PID" ] || continue
        BOX=$(window_named "$title")
        [ -n "$BOX" ] || continue
        xwininfo -id "$BOX" 2>/dev/null | grep IsViewable >/dev/null || continue
        xwd -id "$BOX" -silent 2>/dev/null | convert xwd:- "png:$WORK/box.png" 2>/dev/null || continue
        BUTTONS=$(button_centres "$WORK/box.png")
        [ "$(echo "$BUTTONS" | grep -c .)" -eq "$wanted" ] || continue
        break
    done
    LAST_BOX_PID=$pid
    eval "$(xdotool getwindowgeometry --shell "$BOX")"
    BOX_X=$X
    BOX_Y=$Y
}

# Answers the box with keys.
press() {
    xdotool windowfocus "$BOX" key "$@"
}

# Clicks button $1 (1 = leftmost) of the box.
click_button() {
    local x y
    read -r x y < <(echo "$BUTTONS" | sed -n "${1}p")
    xdotool mousemove $((BOX_X + x)) $((BOX_Y + y)) click 1
}

# Fails unless tovik.ini holds exactly the bytes printf makes of $1.
expect_file() {
    printf "$1" >"$WORK/expected.ini"
    [ -f "$USER_INI" ] || fail "$2: no tovik.ini was written"
    cmp -s "$WORK/expected.ini" "$USER_INI" ||
        fail "$2: tovik.ini holds $(od -c "$USER_INI"), expected $(od -c "$WORK/expected.ini")"
}

# No box of the setup is left on the screen.
expect_no_box() {
    local title
    for title in "Tovik Setup" "Tovik Palette Setup" "Tovik Speed Setup"; do
        [ -z "$(window_named "$title")" ] || fail "$1: the box \"$title\" is still on the screen"
    done
}

BUILT_TOVIK=$TOVIK

# No tovik.ini yet: the palette is not "16col", so the box offers 16 colours;
# Escape leaves that Yes/No box open and Return takes Yes. The speed (none
# stored: 0) goes to Fast on Yes, and No stores it as two digits.
make_home "$BUILT_TOVIK"
start_saver /c
wait_box "Tovik Setup" 2
press Escape Return
wait_box "Tovik Speed Setup" 3
press Return
wait_box "Tovik Speed Setup" 3
click_button 2
expect_exit 0
expect_no_box "new file"
expect_file '[Index]\r\nPalette=16col\r\nSpeed=01\r\n' "new file"
echo "ok: a new tovik.ini gets the 16 colour palette and the speed Fast"

# A file of the user's, with comments, blank lines and another section: the
# 16 colour palette is offered 256 colours; Slow steps to Fast and to Medium,
# and No stores Medium in place of Slow. Nothing else changes.
USERS_FILE='; Tovik settings\r\n[Tovik]\r\nCurrent=demo\r\n\r\n[Index]\r\n; written by tovik /c\r\nPalette=16col\r\nSpeed=30\r\n\r\n; end\r\n'
make_home "$BUILT_TOVIK"
mkdir -p "${USER_INI%/*}" && printf "$USERS_FILE" >"$USER_INI"
start_saver /c
wait_box "Tovik Palette Setup" 2
press Return
wait_box "Tovik Speed Setup" 3
press Return
wait_box "Tovik Speed Setup" 3
press Return
wait_box "Tovik Speed Setup" 3
click_button 2
expect_exit 0
expect_no_box "user's file"
expect_file '; Tovik settings\r\n[Tovik]\r\nCurrent=demo\r\n\r\n[Index]\r\n; written by tovik /c\r\nPalette=256col\r\nSpeed=15\r\n\r\n; end\r\n' "user's file"
echo "ok: the answers change only their two values in the user's file"

# No on the palette box and Escape (Cancel) on the speed box: the file stays
# byte for byte.
make_home "$BUILT_TOVIK"
mkdir -p "${USER_INI%/*}" && printf "$USERS_FILE" >"$USER_INI"
start_saver /c
wait_box "Tovik Palette Setup" 2
click_button 2
wait_box "Tovik Speed Setup" 3
press Escape
expect_exit 0
expect_no_box "unchanged file"
expect_file "$USERS_FILE" "unchanged file"
echo "ok: No and Cancel leave the file as it was"

# Cancel clicked after a Yes: the speed stepped to is not stored.
make_home "$BUILT_TOVIK"
mkdir -p "${USER_INI%/*}" && printf "$USERS_FILE" >"$USER_INI"
start_saver /c
wait_box "Tovik Palette Setup" 2
click_button 2
wait_box "Tovik Speed Setup" 3
click_button 1
wait_box "Tovik Speed Setup" 3
click_button 3
expect_exit 0
expect_no_box "cancelled speed"
expect_file "$USERS_FILE" "cancelled speed"
echo "ok: Cancel after Yes stores no speed"

# "/c /s": the setup's boxes come first, and no frame of the saver is shown
# while they wait; then the saver runs as usual and a key ends it.
make_home "$BUILT_TOVIK"
cp -r "$BUILD/Tovik" "$HOME_DIR/Tovik"
printf '[Tovik]\r\nCurrent=demo\r\n' >"$HOME_DIR/tovik.ini"
xdotool mousemove 0 0
start_saver /c /s
wait_box "Tovik Setup" 2
press Return
wait_box "Tovik Speed Setup" 3
[ ! -e "$WORK/state" ] || fail "the saver showed frames before the setup was answered"
press Escape
wait_presents 5
expect_no_box "setup, then saver"
xdotool key a
expect_exit 0
grep -a "Palette=16col" "$USER_INI" >/dev/null || fail "the palette answer was not stored before the saver ran"
echo "ok: the setup, then the saver"

# Asked to end while a box waits (a session ending, Ctrl+C, the terminal
# closing): the box goes, no other box (zenity, where it is installed) takes
# its place, nothing is written and the program ends the clean way. Killed
# outright, it takes its box with it.
for how in TERM INT HUP KILL; do
    make_home "$BUILT_TOVIK"
    start_saver /c
    wait_box "Tovik Setup" 2
    kill -$how "$SAVER_PID"
    if [ $how != KILL ]; then
        expect_exit 0
    else
        { wait "$SAVER_PID"; } 2>/dev/null || true
        SAVER_PID=""
    fi
    tries=0
    while [ -n "$(window_named "Tovik Setup")" ]; do
        tries=$((tries + 1))
        [ $tries -gt 250 ] && fail "SIG$how: the box stayed on the screen after the program ended"
        sleep 0.02
    done
    [ ! -e "$USER_INI" ] || fail "SIG$how: tovik.ini was written: $(od -c "$USER_INI")"
    echo "ok: SIG$how during a box ends the setup and its box"
done
