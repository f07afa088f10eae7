# Shared by the Wayland tests: each test script sources this file, which
# gives it a work folder, helpers to start sway (headless), weston or KWin
# as an ordinary user the test makes (sway refuses root), the saver,
# swayidle, a pointer of the test's own on the seat (KDE's fake input
# under KWin), screenshots, and checks of how the saver ended.
#
# Usage of a test script: bash SCRIPT OBSERVED_EXE BUILD_DIR POINTER_EXE

set -euo pipefail

TOVIK=${1:?the tovik-observed executable}
BUILD=${2:?the build folder}
POINTER_EXE=${3:?the tovik-test-pointer executable}
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect_exit.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/observed_saver.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh"

set -E
trap 'echo "FAIL: $(basename "$0") line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR

skip() {
    echo "SKIP: $*"
    exit 77
}

# What every test needs; each test names its compositor's tools as well.
need() {
    local program
    for program in "$@"; do
        command -v "$program" >/dev/null || skip "$program is not installed"
    done
}

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/saver.err" ] && sed 's/^/  saver: /' "$WORK/saver.err" >&2
    [ -f "$WORK/compositor.log" ] && tail -20 "$WORK/compositor.log" | sed 's/^/  compositor: /' >&2
    exit 1
}

WORK=$(mktemp -d)
chmod 755 "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wayland/session.sh"
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME"

SAVER_PID=""
COMPOSITOR_PID=""
POINTER_PID=""
cleanup() {
    if [ -n "$SAVER_PID" ]; then kill -9 "$SAVER_PID" 2>/dev/null || true; fi
    if [ -n "$POINTER_PID" ]; then kill "$POINTER_PID" 2>/dev/null || true; fi
    if [ -n "${TOUCH_PID:-}" ]; then kill "$TOUCH_PID" 2>/dev/null || true; fi
    if [ -n "$COMPOSITOR_PID" ]; then kill "$COMPOSITOR_PID" 2>/dev/null || true; fi
    end_world
    if [ -n "${DISPLAY_FOR_WESTON_PID:-}" ]; then kill "$DISPLAY_FOR_WESTON_PID" 2>/dev/null || true; fi
    jobs -p | xargs -r kill 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Waits until the compositor's socket NAME is there.
wait_socket() {
    local i
    for i in $(seq 500); do
        [ -S "$XDG_RUNTIME_DIR/$1" ] && return 0
        kill -0 "$COMPOSITOR_PID" 2>/dev/null || fail "the compositor ended at start"
        sleep 0.02
    done
    fail "no Wayland socket $1 within 10 s"
}

# Starts sway headless on one 640x480 output (or, once start_touchscreen
# ran, nested in the touchscreen host, with its touchscreen on the seat),
# without Xwayland, and sets WAYLAND_DISPLAY and SWAYSOCK for the test's
# clients. SWAY_CONFIG_EXTRA: more lines for its config, put first (sway
# applies an output's line, and starts its background, as it reads it).
start_sway() {
    need sway swaymsg
    printf '%s\n' "${SWAY_CONFIG_EXTRA:-}" >"$WORK/sway.conf"
    cat >>"$WORK/sway.conf" <<'CONF'
xwayland disable
output * mode 640x480 bg #000000 solid_color
default_border none
CONF
    chmod 644 "$WORK/sway.conf"
    export SWAYSOCK="$XDG_RUNTIME_DIR/sway.sock"
    local backend=(WLR_BACKENDS=headless WAYLAND_DISPLAY=)
    [ -n "$TOUCH_PID" ] && backend=(WLR_BACKENDS=wayland WAYLAND_DISPLAY=touchscreen-0)
    as_user env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "${backend[@]}" \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman SWAYSOCK="$SWAYSOCK" \
        sway -c "$WORK/sway.conf" >"$WORK/compositor.log" 2>&1 &
    COMPOSITOR_PID=$!
    wait_socket wayland-1
    export WAYLAND_DISPLAY=wayland-1
    local i
    for i in $(seq 250); do
        swaymsg -t get_outputs >/dev/null 2>&1 && break
        sleep 0.02
    done
    [ "$i" -lt 250 ] || fail "sway did not answer on its socket"
    [ -n "$TOUCH_PID" ] || return 0
    # wlroots makes a touch device of its host's seat only when the seat
    # gains touch after the start: the host takes it away and gives it back.
    touchscreen_says replug
    for i in $(seq 250); do
        swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "touch"' && return 0
        sleep 0.02
    done
    fail "sway did not take the touchscreen onto its seat"
}

# Puts the test's own pointer on the seat, parked at X, Y of a layout
# LAYOUT_W x LAYOUT_H; move_pointer X Y moves it later.
start_pointer() {
    mkfifo "$WORK/pointer.in"
    "$POINTER_EXE" "$3" "$4" <"$WORK/pointer.in" >"$WORK/pointer.out" 2>&1 &
    POINTER_PID=$!
    exec 7>"$WORK/pointer.in"
    wait_line "$WORK/pointer.out" 1
    move_pointer "$1" "$2"
}

POINTER_LINES=1
move_pointer() {
    echo "move $1 $2" >&7
    POINTER_LINES=$((POINTER_LINES + 1))
    wait_line "$WORK/pointer.out" $POINTER_LINES
}

click_pointer() {
    echo "click" >&7
    POINTER_LINES=$((POINTER_LINES + 1))
    wait_line "$WORK/pointer.out" $POINTER_LINES
}

# Waits until FILE (what the test's pointer or one of its compositors
# says) holds N "ready" lines.
wait_line() {
    local i
    for i in $(seq 500); do
        [ "$(cat "$1" 2>/dev/null | grep -c '^ready$')" -ge "$2" ] && return 0
        sleep 0.02
    done
    fail "the test's $(basename "$1" .out) did not answer: $(cat "$1")"
}

# The saver is still running after a while to settle (it did not end by
# itself).
still_running() {
    sleep "${1:-0.5}"
    kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended by itself: $(cat "$WORK/saver.err")"
}

# Makes the home of still squares (make_home) in WORK/home and runs the
# saver from there.
make_test_home() {
    make_home "$WORK/home" "$@"
    SAVER_EXE=$WORK/home/tovik
}

# Starts weston as the test's user with BACKEND (headless, x11, or wayland:
# full screen in the test's touchscreen host) and the pixman renderer, and
# sets WAYLAND_DISPLAY for the test's clients. The x11 backend draws into
# the X display DISPLAY_FOR_WESTON.
start_weston() {
    need weston
    local backend=$1 nested=()
    [ "$backend" = wayland ] && nested=(--display=touchscreen-0 --fullscreen)
    as_user env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="${DISPLAY_FOR_WESTON:-}" \
        WAYLAND_DISPLAY= weston --backend="$backend-backend.so" "${nested[@]}" --use-pixman \
        --socket=wayland-7 --width=640 --height=480 --idle-time=0 --no-config \
        >"$WORK/compositor.log" 2>&1 &
    COMPOSITOR_PID=$!
    wait_socket wayland-7
    export WAYLAND_DISPLAY=wayland-7
}

# Starts one of the tests' own compositors, the build's EXE listening on
# SOCKET with the ARGS after it, as the test's user; host_says SOCKET
# COMMAND... sends it a line and waits until it is done, and host_answer
# SOCKET is what it said before its last "ready".
declare -A HOST_IN HOST_LINES
HOST_PID=""
start_host() {
    local exe="$BUILD/$1" socket=$2 in
    shift 2
    [ -x "$exe" ] || skip "$(basename "$exe") was not built (no wayland-server)"
    exe=$(runnable_by_user "$exe")
    mkfifo "$WORK/$socket.in"
    as_user env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$exe" "$socket" "$@" \
        <"$WORK/$socket.in" >"$WORK/$socket.out" 2>&1 &
    HOST_PID=$!
    exec {in}>"$WORK/$socket.in"
    HOST_IN[$socket]=$in
    HOST_LINES[$socket]=1
    wait_line "$WORK/$socket.out" 1
}

host_says() {
    local socket=$1
    shift
    echo "$*" >&"${HOST_IN[$socket]}"
    HOST_LINES[$socket]=$((HOST_LINES[$socket] + 1))
    wait_line "$WORK/$socket.out" "${HOST_LINES[$socket]}"
}

host_answer() {
    grep -v '^ready$' "$WORK/$1.out" | tail -1
}

# wait_host_answer SOCKET WANTED WHAT COMMAND...: asks the host COMMAND
# until it answers WANTED (the saver has had its time to draw); WHAT names
# the case when it never does, or when the saver ends first.
wait_host_answer() {
    local socket=$1 wanted=$2 what=$3 i
    shift 3
    for i in $(seq 100); do
        host_says "$socket" "$@"
        [ "$(host_answer "$socket")" = "$wanted" ] && return 0
        kill -0 "$SAVER_PID" 2>/dev/null || fail "$what: the saver ended by itself"
        sleep 0.05
    done
    fail "$what: $* gives $(host_answer "$socket"), not $wanted"
}

# Starts swayidle with the timeout SECONDS and the saver (the test home's)
# as its command, with its Wayland messages (WAYLAND_DEBUG) in
# WORK/swayidle.log. Each start leaves a line in WORK/starts, and the
# saver's state file its frames.
start_swayidle() {
    cat >"$WORK/saver-command" <<COMMAND
#!/bin/sh
echo started >>"$WORK/starts"
exec env TOVIK_STATE_FILE="$WORK/state" "$SAVER_EXE" /s 2>>"$WORK/saver.err"
COMMAND
    chmod 755 "$WORK/saver-command"
    WAYLAND_DEBUG=1 swayidle -w timeout "$1" "$WORK/saver-command" >"$WORK/swayidle.log" 2>&1 &
    IDLE_PID=$!
}

# Waits until swayidle started the saver N times and it shows its frames
# (then clears the state file for the next start); saver_gone waits until
# the saver swayidle started has ended, after a key.
wait_idle_start() {
    local i
    for i in $(seq 1000); do
        if [ "$(cat "$WORK/starts" 2>/dev/null | grep -c started)" -ge "$1" ] &&
            pgrep -f "^$SAVER_EXE /s" >/dev/null && [ -s "$WORK/state" ]; then
            rm -f "$WORK/state"
            return 0
        fi
        kill -0 "$IDLE_PID" 2>/dev/null || fail "swayidle ended: $(tail -5 "$WORK/swayidle.log")"
        sleep 0.02
    done
    fail "swayidle did not start the saver ($1) within 20 s"
}
saver_gone() {
    local i
    for i in $(seq 250); do
        pgrep -f "^$SAVER_EXE /s" >/dev/null || return 0
        sleep 0.02
    done
    fail "a key did not end the saver that swayidle started"
}

# The touchscreen host (tovik-test-touchscreen): a compositor of the test's
# own, WIDTH x HEIGHT, whose seat has a touchscreen and nothing else.
# start_sway and start_weston wayland then run nested in it, with that
# touchscreen on their own seat, and tap_touchscreen X Y touches their
# output there.
TOUCH_PID=""
start_touchscreen() {
    start_host tovik-test-touchscreen touchscreen-0 "$1" "$2"
    TOUCH_PID=$HOST_PID
}

touchscreen_says() {
    host_says touchscreen-0 "$@"
}

tap_touchscreen() {
    touchscreen_says tap "$1" "$2"
}

# Starts an Xvfb server of the test's own on a free display number, open to
# the test's user, and sets DISPLAY_FOR_WESTON to it.
start_xvfb() {
    need Xvfb xdotool xwd
    start_x_server DISPLAY_FOR_WESTON 170 "$WORK/xvfb.log" -screen 0 800x600x24 -ac
}

# Starts KWin (kwin_wayland --virtual: one 640x480 output, software
# rendering, no Xwayland) as the test's user on a session bus of its own,
# and sets WAYLAND_DISPLAY and DBUS_SESSION_BUS_ADDRESS for the test's
# clients.
start_kwin() {
    need kwin_wayland dbus-daemon
    # Debian's kwin_wayland carries a file capability (cap_sys_resource)
    # that a container's bounding set may lack, and exec then fails: the
    # user runs a copy without it, named kwin_wayland as KWin's own Qt
    # platform plugin wants.
    local dir="$WORK/kwin" bus="unix:path=$XDG_RUNTIME_DIR/bus"
    mkdir -p -m 755 "$dir"
    cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
    chmod 755 "$dir/kwin_wayland"
    mkdir -p "$dir/home"
    chown "$RUN_USER" "$dir/home"
    local session=(env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$dir/home"
        XDG_CONFIG_HOME="$dir/home/config" XDG_CACHE_HOME="$dir/home/cache"
        XDG_DATA_HOME="$dir/home/data" DBUS_SESSION_BUS_ADDRESS="$bus" WAYLAND_DISPLAY=)
    as_user "${session[@]}" dbus-daemon --session --nofork --address="$bus" >"$WORK/bus.log" 2>&1 &
    COMPOSITOR_PID=$!
    wait_socket bus
    # KWin offers its fake-input protocol and its screenshots only to
    # programs that a desktop entry trusts with them (X-KDE-Wayland-
    # Interfaces, X-KDE-DBUS-Restricted-Interfaces); with such entries for
    # the tests' helpers it still refused half the screenshots, so KWin's
    # own switches trust them instead. Either way only programs of KWin's
    # own user get them: the helpers run as that user.
    as_user "${session[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "$dir/kwin_wayland" --virtual --width 640 --height 480 --socket kwin-0 \
        --no-lockscreen --no-global-shortcuts --no-kactivities >"$WORK/compositor.log" 2>&1 &
    COMPOSITOR_PID=$!
    wait_socket kwin-0
    export WAYLAND_DISPLAY=kwin-0 DBUS_SESSION_BUS_ADDRESS="$bus"
    KWIN_SESSION=("${session[@]}" WAYLAND_DISPLAY=kwin-0)
}

# Puts the test's keys and pointer on KWin's seat (tovik-test-fake-input);
# fake_input LINE sends a line of it ("move DX DY", "key CODE", "click")
# and waits until KWin has it.
start_fake_input() {
    local in
    [ -x "$BUILD/tovik-test-fake-input" ] ||
        skip "tovik-test-fake-input was not built (no plasma-wayland-protocols)"
    mkfifo "$WORK/fake-input.in"
    as_user "${KWIN_SESSION[@]}" "$(runnable_by_user "$BUILD/tovik-test-fake-input")" \
        <"$WORK/fake-input.in" >"$WORK/fake-input.out" 2>&1 &
    POINTER_PID=$!
    exec {in}>"$WORK/fake-input.in"
    HOST_IN[fake-input]=$in
    HOST_LINES[fake-input]=1
    wait_line "$WORK/fake-input.out" 1
}

fake_input() {
    host_says fake-input "$@"
}

# A screenshot of KWin's output into FILE (a PPM picture).
kwin_screenshot() {
    local script
    script=$(runnable_by_user "$(dirname "${BASH_SOURCE[0]}")/kwin_screenshot.py")
    as_user "${KWIN_SESSION[@]}" /usr/bin/python3 "$script" >"$1" ||
        fail "no screenshot of KWin's output"
}
