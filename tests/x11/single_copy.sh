# A second copy of the saver ends at once with exit code 1 while the first
# runs; the first is not disturbed.
source "$(dirname "$0")/lib.sh"

start_saver /s
wait_presents 3
code=0
"$SHIPPED" /s 2>"$WORK/second.err" || code=$?
[ "$code" -eq 1 ] || fail "the second copy exited with $code, expected 1"
[ ! -s "$WORK/second.err" ] || fail "the second copy said something: $(cat "$WORK/second.err")"
code=0
"$SHIPPED" /c 2>/dev/null </dev/null || code=$?
[ "$code" -eq 1 ] || fail "a second copy for setup exited with $code, expected 1"
kill -0 "$SAVER_PID" || fail "the first copy ended"
kill -TERM "$SAVER_PID"
expect_exit 0
# With the first gone, a new copy runs again.
start_saver /s
wait_presents 3
xdotool key space
expect_exit 0
echo "ok: one copy at a time"
