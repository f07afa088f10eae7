# One copy at a time on each target: a second full-screen saver or a setup on
# the same display (however DISPLAY spells it) ends at once with exit code 1,
# saying why, while the first runs undisturbed. An ordinary window of the user's (--window) and a
# daemon's window (--root) are targets of their own: they run beside the
# full-screen saver and beside each other.
source "$(dirname "$0")/lib.sh"

start_saver /s
wait_presents 3
for mode in /s /c; do
    code=0
    "$SHIPPED" $mode 2>"$WORK/second.err" </dev/null || code=$?
    [ "$code" -eq 1 ] || fail "a second copy for $mode exited with $code, expected 1"
    grep -q "^tovik: another copy of Tovik already runs on the screen of display \"$DISPLAY\"" \
        "$WORK/second.err" || fail "a second copy for $mode did not say why it ends: $(cat "$WORK/second.err")"
done
# The same screen however DISPLAY spells it.
for spelling in "$DISPLAY.0" "unix$DISPLAY" "unix/$DISPLAY"; do
    code=0
    # Bounded: a copy that took a lock of its own would run on.
    DISPLAY=$spelling timeout 10 "$SHIPPED" /s 2>"$WORK/second.err" </dev/null || code=$?
    [ "$code" -eq 1 ] || fail "a second copy with DISPLAY=$spelling exited with $code, expected 1"
    grep -q "^tovik: another copy of Tovik already runs" "$WORK/second.err" ||
        fail "a second copy with DISPLAY=$spelling did not say why it ends: $(cat "$WORK/second.err")"
done
kill -0 "$SAVER_PID" || fail "the first copy ended"

kill -TERM "$SAVER_PID"
expect_exit 0

# With the first gone, a new copy runs again.
start_saver /s
wait_presents 3
xdotool key space
expect_exit 0

# An author's window, then a daemon's saver on the root window beside it,
# then the full-screen saver: none keeps the next from running.
"$SHIPPED" --window 200x150 2>"$WORK/window.err" &
WINDOW_COPY=$!
sleep 0.5
"$SHIPPED" --root 2>"$WORK/root.err" &
ROOT_COPY=$!
sleep 0.5
code=0
"$SHIPPED" --root 2>"$WORK/second-root.err" || code=$?
[ "$code" -eq 1 ] || fail "a second copy on the root window exited with $code, expected 1"
start_saver /s
wait_presents 3
kill -0 "$WINDOW_COPY" 2>/dev/null || fail "--window ended: $(cat "$WORK/window.err")"
kill -0 "$ROOT_COPY" 2>/dev/null || fail "--root did not run beside --window: $(cat "$WORK/root.err")"
xdotool key space
expect_exit 0
kill -TERM "$WINDOW_COPY" "$ROOT_COPY"
wait "$WINDOW_COPY" || fail "--window ended with $?"
wait "$ROOT_COPY" || fail "--root ended with $?"
echo "ok: one copy at a time on each target"
