# A saver in a daemon's window (--window-id, XSCREENSAVER_WINDOW, --root)
# looks the window up once a start, on one connection of its own, and every
# part of its start takes that answer: it makes one connection to the X
# server more than a saver in a window of its own does (SDL's), where each
# look-up used to make one.
source "$(dirname "$0")/lib.sh"
command -v strace >/dev/null || { echo "SKIP: no strace"; exit 77; }

# The connections to the X server that the saver started with these words
# has made once it shows its frames.
connections() {
    rm -f "$WORK/state"
    # LeakSanitizer cannot run under ptrace: a sanitised saver leaves it out.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 TOVIK_STATE_FILE="$WORK/state" \
        strace -f -qq -e trace=connect -o "$WORK/trace" "$TOVIK" "$@" 2>"$WORK/saver.err" </dev/null &
    SAVER_PID=$!
    wait_presents 3
    local saver
    saver=$(pgrep -P "$SAVER_PID")
    kill -TERM "$saver"
    wait "$SAVER_PID" || fail "$*: the saver ended with $?"
    SAVER_PID=""
    grep -c 'X11-unix' "$WORK/trace" || true
}

open_test_window 200x150+10+10
strace -f -qq -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }
own=$(connections --window)
for words in "--window-id $WINDOW" "--root" "XSCREENSAVER_WINDOW=$WINDOW"; do
    if [ "${words%%=*}" = XSCREENSAVER_WINDOW ]; then
        got=$(XSCREENSAVER_WINDOW=$WINDOW connections /s)
    else
        # shellcheck disable=SC2086
        got=$(connections $words)
    fi
    [ "$got" = $((own + 1)) ] ||
        fail "$words: $got connections to the X server, expected $((own + 1)) (one look-up)"
    echo "ok: $words: $got connections, one more than a window of its own ($own)"
done
