# Nothing but the user ends the saver: it keeps running when nothing
# happens, a pointer event at the spot where the pointer already was does
# not end it, nor does a bumped desk: moves of up to 10 pixels from where
# the pointer was at the start. A move of 30 pixels ends it.
source "$(dirname "$0")/lib.sh"

xdotool mousemove 200 100
start_saver /s
wait_presents 5
xdotool mousemove 200 100
sleep 0.5
kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended with nobody touching anything"
before=$(awk '{print $6}' "$WORK/state")
sleep 0.5
after=$(awk '{print $6}' "$WORK/state")
[ "$after" -gt "$before" ] || fail "the animation stopped ($before, then $after frames)"
echo "ok: the saver runs while nobody touches anything"

# To (205, 100), then (193, 107): never more than 10 pixels from the start.
for move in "5 0" "-12 7"; do
    # shellcheck disable=SC2086
    xdotool mousemove_relative -- $move
    # Ten frames later the saver has seen the move (it looks at its input
    # before every frame).
    wait_presents $(($(awk '{print $6}' "$WORK/state") + 10))
done
echo "ok: moves of 5 and 7 pixels leave it running"
xdotool mousemove_relative 30 0
expect_exit 0
echo "ok: a move of 30 pixels ends it"
