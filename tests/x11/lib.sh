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
source "$(dirname "${BASH_SOURCE[0]}")/../support/observed_saver.sh"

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

# The whole screen as a PNG file.
screenshot() {
    xwd -root -silent | convert xwd:- "png:$1"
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
