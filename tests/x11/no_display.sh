# Without a display the saver says so in one line and exits with code 2.
source "$(dirname "$0")/lib.sh"

code=0
DISPLAY= WAYLAND_DISPLAY= "$SHIPPED" /s 2>"$WORK/err" </dev/null || code=$?
[ "$code" -eq 2 ] || fail "exit code $code, expected 2"
[ "$(wc -l < "$WORK/err")" -eq 1 ] || fail "expected one line, got: $(cat "$WORK/err")"
grep -q "no display" "$WORK/err" || fail "the line does not say why: $(cat "$WORK/err")"
echo "ok: $(cat "$WORK/err")"
