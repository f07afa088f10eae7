# With no display to show a box on, the setup asks at the terminal it runs
# in: the caption and the text, then a question answered with y, n or c
# (anything else asks again). With neither a display nor a terminal it
# changes nothing. The program runs in tmux, on a terminal of its own.
source "$(dirname "$0")/lib.sh"

# The program reads tovik.ini beside itself unless the user has a copy of
# their own, and writes the user's copy (in XDG_CONFIG_HOME, which lib.sh
# points into the test's folder): each case runs a copy of the program in a
# folder of its own, with no user's folder yet, so neither the build's
# tovik.ini nor the real user's is ever touched.
USER_INI="$XDG_CONFIG_HOME/tovik/tovik.ini"
BUILT_TOVIK=$SHIPPED
HOME_DIR="$WORK/home"
make_home() {
    rm -rf "$HOME_DIR"
    mkdir "$HOME_DIR"
    rm -rf "$XDG_CONFIG_HOME"
    cp "$BUILT_TOVIK" "$HOME_DIR/tovik"
    TOVIK="$HOME_DIR/tovik"
}

# A tmux server of the test's own for each case (a server being killed may
# still answer on its socket), with no user configuration.
TMUX_SOCKET="$WORK/tmux.0.sock"
CASES=0
tm() {
    tmux -S "$TMUX_SOCKET" -f /dev/null "$@"
}
trap 'tm kill-server 2>/dev/null || true; cleanup' EXIT

# Starts "tovik /c" on a terminal of its own with the display settings given
# as env words ($@: "-u DISPLAY"...); its exit code goes to $WORK/setup.rc.
start_on_terminal() {
    rm -f "$WORK/setup.rc"
    cat >"$WORK/run.sh" <<EOF
env -u WAYLAND_DISPLAY $* XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" "$TOVIK" /c 2>"$WORK/setup.err"
echo \$? >"$WORK/setup.rc"
exec sleep 600
EOF
    tm kill-server 2>/dev/null || true
    CASES=$((CASES + 1))
    TMUX_SOCKET="$WORK/tmux.$CASES.sock"
    tm new-session -d -s setup -x 120 -y 30 "bash '$WORK/run.sh'"
}

# Everything the terminal shows from the start, trailing spaces kept.
screen_text() {
    tm capture-pane -p -N -J -S - -t setup
}

# Waits until the terminal shows $2 lines holding $1.
wait_lines() {
    local text=$1 wanted=$2 tries=0
    while [ "$(screen_text | grep -cF -- "$text" || true)" -lt "$wanted" ]; do
        [ -e "$WORK/setup.rc" ] && fail "the setup ended before showing \"$text\" $wanted times"
        tries=$((tries + 1))
        [ $tries -gt 500 ] && fail "\"$text\" not shown $wanted times within 10 s; the terminal shows:
$(screen_text)"
        sleep 0.02
    done
}

answer() {
    tm send-keys -t setup "$@"
}

# Waits for the setup to end; fails unless it exited with code 0.
expect_done() {
    local tries=0
    while [ ! -s "$WORK/setup.rc" ]; do
        tries=$((tries + 1))
        [ $tries -gt 500 ] && fail "$1: the setup did not end within 10 s"
        sleep 0.02
    done
    [ "$(cat "$WORK/setup.rc")" = 0 ] || fail "$1: exit code $(cat "$WORK/setup.rc"), expected 0"
}

# Fails unless tovik.ini holds exactly the bytes printf makes of $1.
expect_file() {
    printf "$1" >"$WORK/expected.ini"
    [ -f "$USER_INI" ] || fail "$2: no tovik.ini was written"
    cmp -s "$WORK/expected.ini" "$USER_INI" ||
        fail "$2: tovik.ini holds $(od -c "$USER_INI"), expected $(od -c "$WORK/expected.ini")"
}

# The conversation, with no display at all and with one named that cannot be
# opened: an answer that names no button asks again, y takes the 16 colour
# palette, y twice steps the speed 0, Fast, Medium, and n stores Medium.
for display in none unreachable; do
    make_home
    if [ $display = none ]; then
        start_on_terminal -u DISPLAY
    else
        start_on_terminal DISPLAY=:9999
    fi
    wait_lines "[y/n]" 1
    answer x Enter
    wait_lines "[y/n]" 2
    answer y Enter
    wait_lines "[y/n/c]" 1
    answer y Enter
    wait_lines "[y/n/c]" 2
    answer Y Enter
    wait_lines "[y/n/c]" 3
    answer n Enter
    expect_done "$display"
    expect_file '[Index]\r\nPalette=16col\r\nSpeed=15\r\n' "$display"
    # The captions and texts, in order, apart from the questions and the
    # blank lines between boxes.
    screen_text | grep -vF '? [' | grep -v '^ *$' >"$WORK/shown.txt" || true
    printf '%s\n' "Tovik Setup" "Switch to 16 colour palette ?" \
        "Tovik Speed Setup" "Speed is set to not set -- Toggle speed" \
        "Tovik Speed Setup" "Speed is set to Fast -- Toggle speed again    " \
        "Tovik Speed Setup" "Speed is set to Medium -- Toggle speed again    " >"$WORK/wanted.txt"
    diff "$WORK/wanted.txt" "$WORK/shown.txt" >"$WORK/shown.diff" ||
        fail "$display: the terminal did not show the boxes' captions and texts:
$(cat "$WORK/shown.diff")"
    [ "$(screen_text | grep -cF "[y/n]")" -eq 2 ] || fail "$display: the palette question was not asked exactly twice"
    echo "ok: the conversation at the terminal ($display display)"
done

# Only a Wayland socket, whose compositor closes every connection: the
# desktop's dialog program (zenity, installed with the test's packages) is
# tried, cannot open, and the question comes to the terminal at once instead
# of the box being asked for again and again.
make_home
python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
while True:
    s.accept()[0].close()
' "$XDG_RUNTIME_DIR/broken-wayland" &
while [ ! -S "$XDG_RUNTIME_DIR/broken-wayland" ]; do sleep 0.02; done
start_on_terminal -u DISPLAY WAYLAND_DISPLAY=broken-wayland
wait_lines "[y/n]" 1
answer n Enter
wait_lines "[y/n/c]" 1
answer c Enter
expect_done "a compositor that shows no box"
echo "ok: a box that cannot open on Wayland is asked at the terminal"

# Ctrl+C at the first question ends the setup; nothing is written.
make_home
start_on_terminal -u DISPLAY
wait_lines "[y/n]" 1
answer C-c
expect_done "ctrl+c"
[ ! -e "$USER_INI" ] || fail "ctrl+c: tovik.ini was written: $(od -c "$USER_INI")"
if screen_text | grep -F "Tovik Speed Setup" >/dev/null; then fail "ctrl+c: the speed was asked after all"; fi
echo "ok: Ctrl+C at the terminal ends the setup"

# Neither a display nor a terminal (a session of its own with no
# controlling terminal, input from /dev/null): nothing changes, whether
# there is no file or the user's file.
USERS_FILE='; Tovik settings\r\n[Tovik]\r\nCurrent=demo\r\n\r\n[Index]\r\nPalette=16col\r\nSpeed=30\r\n'
for start in "no file" "user's file"; do
    make_home
    if [ "$start" != "no file" ]; then mkdir -p "${USER_INI%/*}" && printf "$USERS_FILE" >"$USER_INI"; fi
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY setsid --wait "$TOVIK" /c </dev/null >"$WORK/out" 2>"$WORK/err" || code=$?
    [ "$code" -eq 0 ] || fail "nobody to ask, $start: exit code $code, expected 0: $(cat "$WORK/err")"
    if [ "$start" = "no file" ]; then
        [ ! -e "$USER_INI" ] || fail "nobody to ask: tovik.ini was written: $(od -c "$USER_INI")"
    else
        expect_file "$USERS_FILE" "nobody to ask"
    fi
    echo "ok: with nobody to ask nothing changes ($start)"
done
