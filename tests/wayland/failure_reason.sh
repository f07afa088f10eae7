# A Wayland display that cannot be reached is said in one line that names
# it and the backend's reason, with exit code 2.
source "$(dirname "$0")/lib.sh"

code=0
WAYLAND_DISPLAY=nosuch "$TOVIK" /s 2>"$WORK/err" </dev/null || code=$?
[ "$code" -eq 2 ] || fail "exit code $code, expected 2"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "expected one line, got: $(cat "$WORK/err")"
grep -qx 'tovik: cannot open the saver window: cannot connect to the Wayland display "nosuch": No such file or directory' \
    "$WORK/err" || fail "the line does not give the backend's reason: $(cat "$WORK/err")"
echo "ok: $(cat "$WORK/err")"


# Forced onto Wayland with no Wayland display named: the same, for the
# display libwayland would have tried.
code=0
env -u WAYLAND_DISPLAY "$TOVIK" --backend wayland /s 2>"$WORK/err" </dev/null || code=$?
[ "$code" -eq 2 ] || fail "exit code $code, expected 2"
grep -qx 'tovik: cannot open the saver window: cannot connect to the Wayland display "wayland-0": No such file or directory' \
    "$WORK/err" || fail "the line does not give the backend's reason: $(cat "$WORK/err")"
echo "ok: $(cat "$WORK/err")"
