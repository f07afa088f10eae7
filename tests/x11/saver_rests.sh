# Nothing but the user ends the saver: it keeps running when nothing
# happens, and a pointer event at the spot where the pointer already was
# does not end it.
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
xdotool key Escape
expect_exit 0
echo "ok: the saver runs until the user comes back"
