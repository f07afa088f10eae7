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
# as env words ($@: "-u DISPLAY"...); its pid goes to $WORK/setup.pid, its
# exit code to $WORK/setup.rc.
start_on_terminal() {
    rm -f "$WORK/setup.rc"
    cat >"$WORK/run.sh" <<EOF
env -u WAYLAND_DISPLAY $* XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \\
    bash -c 'echo \$\$ >"$WORK/setup.pid"; exec "\$0" /c' "$TOVIK" 2>"$WORK/setup.err"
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

# The save holds a lock from reading tovik.ini to replacing it. Another
# user who may read the settings folder (made 0755, as a user's own mkdir
# makes it) holding an flock on the folder itself, the writers' lock of
# old, holds nothing up: the answers are saved at once.
if [ "$(id -u)" -eq 0 ]; then
    source "$(dirname "$0")/../support/test_user.sh"
    OTHER_USER=tovik-test-lock
    make_test_user "$OTHER_USER"
    make_home
    mkdir -p -m 755 "${USER_INI%/*}"
    chmod 755 "$WORK" "$XDG_CONFIG_HOME"
    # One process that holds the flock (no child to outlive a kill).
    setpriv --reuid="$OTHER_USER" --regid="$OTHER_USER" --clear-groups \
        bash -c 'exec 9<"$0" && flock 9 && exec sleep 600' "${USER_INI%/*}" >/dev/null 2>&1 &
    OTHER_PID=$!
    tries=0
    until [ "$(flock -n "${USER_INI%/*}" echo free 2>/dev/null)" != free ]; do
        tries=$((tries + 1))
        [ $tries -gt 500 ] && fail "the other user's flock on the folder was not taken within 10 s"
        sleep 0.02
    done
    start_on_terminal -u DISPLAY
    wait_lines "[y/n]" 1
    answer y Enter
    wait_lines "[y/n/c]" 1
    answer n Enter
    expect_done "another user holding the folder"
    expect_file '[Index]\r\nPalette=16col\r\n' "another user holding the folder"
    kill "$OTHER_PID"
    wait "$OTHER_PID" 2>/dev/null || true
    chmod 700 "$WORK"
    echo "ok: another user holding the settings folder does not hold up the save"
else
    echo "skip: another user holding the settings folder (making one takes root)"
fi

# A writer of our own holding the save's lock (another copy of the setup
# hanging mid-write): SIGTERM during the wait ends the setup at once, with
# exit code 0 as any close signal does, and the answer is never written,
# then or once the lock goes.
make_home
mkdir -p "${USER_INI%/*}" "$XDG_RUNTIME_DIR/tovik"
chmod 700 "$XDG_RUNTIME_DIR/tovik"
lock=$XDG_RUNTIME_DIR/tovik/$(printf 'settings-%x-%x.lock' $(stat -c '%d %i' "${USER_INI%/*}"))
bash -c 'exec 9>>"$0" && flock 9 && exec sleep 600' "$lock" >/dev/null 2>&1 &
HOLDER_PID=$!
while [ ! -e "$lock" ] || [ "$(flock -n "$lock" echo free 2>/dev/null)" = free ]; do sleep 0.02; done
start_on_terminal -u DISPLAY
wait_lines "[y/n]" 1
answer y Enter
sleep 0.5
if screen_text | grep -F "Tovik Speed Setup" >/dev/null; then
    fail "the save did not wait for the lock"
fi
kill -TERM "$(cat "$WORK/setup.pid")"
tries=0
while [ ! -s "$WORK/setup.rc" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "SIGTERM during the wait for the lock: the setup did not end within 2 s"
    sleep 0.02
done
[ "$(cat "$WORK/setup.rc")" = 0 ] ||
    fail "SIGTERM during the wait for the lock: exit code $(cat "$WORK/setup.rc"), expected 0: $(cat "$WORK/setup.err")"
kill "$HOLDER_PID"
wait "$HOLDER_PID" 2>/dev/null || true
sleep 0.2
[ ! -e "$USER_INI" ] || fail "SIGTERM during the wait for the lock: tovik.ini was written: $(od -c "$USER_INI")"
echo "ok: SIGTERM while the save waits for its lock ends the setup, and nothing is written"
