# Shared by the Wine tests: each test script sources this file, which
# restarts the script under its own Xvfb server (or the X server already
# given in DISPLAY when TOVIK_WINE_INNER is set) with the Wine prefix that
# the run's first test of that image made (prefix.sh), checks that the
# image runs at all, and gives helpers to start the saver in a home folder
# of its own, find its window, answer its message boxes and see how it
# ended.
#
# Usage of a test script: bash SCRIPT PACKAGE_DIR BINARY_DIR
#   PACKAGE_DIR  tovik.scr, tovik.ini and TOVIK\ as built for Windows, and
#                tests/ with the Windows test programs beside it
#   BINARY_DIR   the Linux build: tovik-record, and wine/ for the reports
# and in the environment TOVIK_WINE_PREFIX_FILE, the file naming the prefix,
# and TOVIK_WINE_ARCH, the image's target (x86_64 or i686).
#
# Under Wine on Xvfb with no window manager, destroying a window takes about
# 2 s: the waits for a program to end allow 15 s.

set -euo pipefail

PACKAGE=${1:?the folder holding tovik.scr}
BUILD=${2:?the Linux build folder}
WIN_TESTS="$PACKAGE/../tests"
SCREEN_SIZE=${SCREEN_SIZE:-320x240}

if [ -z "${TOVIK_WINE_INNER:-}" ]; then
    export TOVIK_WINE_INNER=1
    exec xvfb-run -a -s "-screen 0 ${SCREEN_SIZE}x24 -nolisten tcp -noreset" bash "$0" "$@"
fi

ARCH=${TOVIK_WINE_ARCH:-x86_64}
WINEPREFIX=$(cat "${TOVIK_WINE_PREFIX_FILE:-$BUILD/wine/wine.prefix}" 2>/dev/null) || {
    echo "FAIL: no Wine prefix: the test wine.prefix (wine32.prefix) makes it" >&2
    exit 1
}
# The reports each image's tests leave in BINARY_DIR/wine: NAME.md for
# x86_64, NAME-i686.md for i686.
REPORT_SUFFIX=""
[ "$ARCH" = x86_64 ] || REPORT_SUFFIX="-$ARCH"
mkdir -p "$BUILD/wine"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine reads the host's file names in the host's character set: UTF-8, as
# on every desktop, whatever the test was started with.
export LC_ALL=C.UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/../support/expect_exit.sh"

# The user's own settings and sequences (%APPDATA%\Tovik) in the prefix the
# image's tests share: each test starts without them and leaves none.
USER_SETTINGS="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tovik"
rm -rf "$USER_SETTINGS"

WORK=$(mktemp -d)
SAVER_PID=""
cleanup() {
    if [ -n "$SAVER_PID" ]; then kill -9 "$SAVER_PID" 2>/dev/null || true; fi
    # Everything Wine runs for this display goes with it.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WORK" "$USER_SETTINGS"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$WORK/saver.err" ] && sed 's/^/  saver: /' "$WORK/saver.err" >&2
    exit 1
}

# A home folder of the saver's own, $WORK/home or $WORK/$1: tovik.scr,
# tovik.ini and TOVIK\ of the package, so that no test touches the package;
# the user has no settings of their own yet.
make_home() {
    rm -rf "$USER_SETTINGS"
    HOME_DIR="$WORK/${1:-home}"
    rm -rf "$HOME_DIR"
    mkdir "$HOME_DIR"
    cp -r "$PACKAGE/tovik.scr" "$PACKAGE/tovik.ini" "$PACKAGE/TOVIK" "$HOME_DIR/"
}

# Starts tovik.scr of the home folder in the background; the words given
# are its command line. A test's own way to start it sets SAVER_START to
# the command that starts it again, as this one does.
SAVER_START=()
start_saver() {
    SAVER_START=(start_saver "$@")
    rm -f "$WORK/saver.err"
    (cd "$HOME_DIR" && exec wine tovik.scr "$@") 2>"$WORK/saver.err" &
    SAVER_PID=$!
}

# Whether Wine itself failed to start the program, which then never ran:
# exit code $1, its stderr in the file $2. In CI runs this has happened now
# and then: once the first process of a test ended at once with code 1 and
# nothing said (Wine's debug output is off), once a start just after the
# last one ended got Wine's own "Application could not be started"; the
# program says neither. When so, says it on stderr and waits, for at most
# 10 s, until the prefix's server has ended (it stays while any program of
# the prefix runs), so that the caller can try the start once more.
wine_failed_start() {
    local code=$1 err=$2
    { [ "$code" -eq 1 ] && [ ! -s "$err" ]; } || grep -q "^Application could not be started" "$err" 2>/dev/null ||
        return 1
    echo "note: Wine did not start tovik.scr (exit code $code: $(head -c 200 "$err")); once more" >&2
    timeout 10 wineserver -w 2>/dev/null || true
}

# The image must run at all, or every test of it would pass on nothing:
# its own refusal of a /p without a window (exit code 2, a line naming the
# switch) shows that this Wine loads it.
expect_runs() {
    local code=0 attempt
    for attempt in 1 2; do
        code=0
        (cd "$PACKAGE" && wine tovik.scr /p) >/dev/null 2>"$WORK/runs.err" || code=$?
        [ $attempt -eq 1 ] && wine_failed_start "$code" "$WORK/runs.err" || break
    done
    if [ "$code" -ne 2 ] || ! grep -q "/p needs the number of a window" "$WORK/runs.err"; then
        fail "the $ARCH tovik.scr does not run under this Wine (exit code $code): $(head -c 600 "$WORK/runs.err")"
    fi
}
expect_runs

# The X window that Wine shows for the top-level window of tovik.scr
# geometry $1 (WIDTHxHEIGHT+X+Y), in WINDOW once it is on the screen. A
# start that Wine failed is made again (SAVER_START), once.
WINDOW=""
wait_window() {
    local geometry=$1 tries=0 id code retried=""
    while :; do
        id=$(xwininfo -root -children 2>/dev/null |
            awk -v g="$geometry" '/"tovik.scr" "tovik.scr"/ && index($0, " " g " ") { print $1; exit }')
        if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
            WINDOW=$id
            return 0
        fi
        if ! kill -0 "$SAVER_PID" 2>/dev/null; then
            code=0
            wait "$SAVER_PID" 2>/dev/null || code=$?
            if [ -z "$retried" ] && wine_failed_start "$code" "$WORK/saver.err"; then
                retried=1
                "${SAVER_START[@]}"
                continue
            fi
            SAVER_PID=""
            fail "tovik.scr ended before showing a window $geometry (exit code $code)"
        fi
        tries=$((tries + 1))
        [ $tries -gt 300 ] && fail "no window $geometry of tovik.scr within 30 s (its windows: $(xwininfo -root -children | grep '"tovik.scr" "tovik.scr"' | tr -s ' ' | tr '\n' ';'))"
        sleep 0.1
    done
}

# The boxes of tovik.scr now on the screen: "ID TITLE" per line. Without a
# window manager a box has no frame, and its title is the X window's name.
boxes_shown() {
    xwininfo -root -children | awk -F'"' '$2 ~ /^Tovik/ { split($1, id, " "); print id[1] " " $2 }' |
        while read -r id title; do
            if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then echo "$id $title"; fi
        done
}

# Waits until the one box on the screen is a new one titled $1 (the box
# answered last takes about 2 s to go). Sets BOX to its window.
LAST_BOX=""
wait_box() {
    local title=$1 tries=0 shown
    while :; do
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the setup ended while waiting for the box \"$title\""
        shown=$(boxes_shown)
        BOX=$(awk -v t="$title" '{ id = $1; $1 = ""; if (substr($0, 2) == t) print id }' <<<"$shown")
        if [ "$(grep -c . <<<"$shown")" -eq 1 ] && [ -n "$BOX" ] && [ "$BOX" != "$LAST_BOX" ]; then
            LAST_BOX=$BOX
            return 0
        fi
        tries=$((tries + 1))
        [ $tries -gt 400 ] && fail "no box \"$title\" within 20 s (on the screen: $shown)"
        sleep 0.05
    done
}

# Presses key $2 in the box titled $1. With no window manager the X focus
# follows the pointer, and Wine may count a box as shown before its X
# window is mapped: a key pressed before the box is on the screen reaches
# the root window and is lost, so the key waits for the box's own X window.
answer_box() {
    wait_box "$1"
    xdotool key "$2"
}

# Waits for tovik.scr to end; fails unless its exit code is the one given.
expect_exit() {
    expect_exit_within tovik.scr 15 "$1"
}

# The whole screen as a PNG file.
screenshot() {
    xwd -root -silent | convert xwd:- "png:$1"
}

# Waits until the screen shows something other than black, the first
# frame; the picture is then in $WORK/shot.png.
wait_drawn() {
    local tries=0
    while :; do
        screenshot "$WORK/shot.png"
        [ "$(max_value "$WORK/shot.png")" != 0 ] && return 0
        tries=$((tries + 1))
        [ $tries -gt 100 ] && fail "nothing was drawn within 10 s"
        sleep 0.1
    done
}

# The largest channel value in the image (0: all black).
max_value() {
    convert "$@" -format "%[max]" info:
}
