# Shared by the real-window tests: each test script sources this file, which
# restarts the script under its own Xvfb server, and gives helpers to start
# the saver, wait for it, look at the screen and check how it ended.
#
# Usage of a test script: bash SCRIPT OBSERVED_EXE BUILD_DIR
# OBSERVED_EXE is tovik-observed, the saver with its observers; the shipped
# tovik is BUILD_DIR/tovik.

set -euo pipefail

TOVIK=${1:?the tovik-observed executable}
BUILD=${2:?the build folder holding tovik, tovik.ini and Tovik/}
SHIPPED=$BUILD/tovik
SCREEN_SIZE=${SCREEN_SIZE:-640x480}
XVFB_SCREEN=$SCREEN_SIZE
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect_exit.sh"

# A command that fails outside a test of its own ends the script (set -e):
# say which, rather than end in silence.
set -E
trap 'echo "FAIL: $(basename "$0") line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR

# The user's own settings and sequences go here, never in the real ~/.config.
export XDG_CONFIG_HOME="$WORK/config"
SAVER_PID=""
cleanup() {
    if [ -n "$SAVER_PID" ]; then kill -9 "$SAVER_PID" 2>/dev/null || true; fi
    jobs -p | xargs -r kill 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/saver.err" ] && sed 's/^/  saver: /' "$WORK/saver.err" >&2
    exit 1
}

# Starts the saver (SAVER_EXE, or the one under test) in the background with
# its observers on; extra words go on its command line.
start_saver() {
    rm -f "$WORK/state" "$WORK/saver.err"
    TOVIK_STATE_FILE="$WORK/state" TOVIK_OBJECT_REPORT=1 "${SAVER_EXE:-$TOVIK}" "$@" \
        2>"$WORK/saver.err" &
    SAVER_PID=$!
}

# Waits until the saver has presented at least N frames (by the state file
# STATE_FILE, or the one start_saver gives it). Tests that look at the screen
# wait for 10: the first few may show the window's background alone, painted
# again when the window was first exposed.
wait_presents() {
    local wanted=$1 tries=0
    while :; do
        if [ -f "${STATE_FILE:-$WORK/state}" ]; then
            local presents
            presents=$(awk '{print $6}' "${STATE_FILE:-$WORK/state}" 2>/dev/null || echo 0)
            [ "${presents:-0}" -ge "$wanted" ] && return 0
        fi
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended before showing $wanted frames"
        tries=$((tries + 1))
        [ $tries -gt 1000 ] && fail "no $wanted frames on the screen within 10 s"
        sleep 0.01
    done
}

# Waits for the saver to end; fails unless its exit code is the one given.
expect_exit() {
    local wanted=$1
    expect_exit_within "the saver" 5 "$wanted"
    if [ "$wanted" -eq 0 ]; then
        # The report's last line is its verdict.
        grep -qx "tovik: nothing left behind" "$WORK/saver.err" ||
            fail "objects were left alive or the platform's rules were broken"
    fi
}

# The whole screen as a PNG file.
screenshot() {
    xwd -root -silent | convert xwd:- "png:$1"
}

# The largest channel value in the image (0: all black).
max_value() {
    convert "$@" -format "%[max]" info:
}

# The colour of one pixel of an image, as RRGGBB.
pixel_at() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format "%[hex:u.p{0,0}]" info:
}

# Makes an installation of the saver in DIR: the program, and for each
# NAME=RRGGBB a sequence NAME.seq showing one still square of that colour,
# BLOCK pixels wide, that moves STEP pixels a pass (0: it stands in the
# middle). tovik.ini names the first.
BLOCK=${BLOCK:-120}
STEP=${STEP:-0}
make_home() {
    local dir=$1 first="" square name
    shift
    mkdir -p "$dir/Tovik"
    cp "$TOVIK" "$dir/tovik"
    for square in "$@"; do
        name=${square%%=*}
        [ -n "$first" ] || first=$name
        convert -size "${BLOCK}x${BLOCK}" "xc:#${square#*=}" -type TrueColor "BMP3:$dir/Tovik/$name.bmp"
        printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Still|2|%s\r\nItems=1\r\n01=%s.bmp\r\n' \
            "$STEP" "$name" >"$dir/Tovik/$name.seq"
    done
    printf '[Tovik]\r\nCurrent=%s\r\n' "$first" >"$dir/tovik.ini"
}

# Opens an ordinary window of the given geometry (WxH+X+Y) that a daemon
# could hand the saver, and sets WINDOW to its id (decimal) and WINDOW_PID to
# the process that made it.
open_test_window() {
    xclock -update 3600 -geometry "$1" &
    WINDOW_PID=$!
    local i
    WINDOW=""
    for i in $(seq 100); do
        WINDOW=$(xdotool search --pid $WINDOW_PID 2>/dev/null | head -1 || true)
        [ -n "$WINDOW" ] && break
        sleep 0.05
    done
    [ -n "$WINDOW" ] || fail "the test's window did not appear"
    # The clock's face is a window of its own inside the frame, and covers
    # it: the face is the window to draw into.
    local face
    face=$(xwininfo -id "$WINDOW" -children | awk '$1 ~ /^0x/ { print $1; exit }')
    [ -z "$face" ] || WINDOW=$((face))
}
