# A window id that is no number, or names no window, is refused before
# anything starts: one line naming the id and why, and exit code 2.
source "$(dirname "$0")/lib.sh"

# Each case: the command line | the value of XSCREENSAVER_WINDOW | what the
# line must say.
while IFS='|' read -r words daemon said; do
    code=0
    # shellcheck disable=SC2086
    XSCREENSAVER_WINDOW=$daemon "$TOVIK" $words 2>"$WORK/err" </dev/null || code=$?
    [ "$code" -eq 2 ] || fail "$words $daemon: exit code $code, expected 2"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$words $daemon: expected one line: $(cat "$WORK/err")"
    grep -qF -- "$said" "$WORK/err" || fail "$words $daemon: \"$said\" not in: $(cat "$WORK/err")"
    echo "ok: $(cat "$WORK/err")"
done <<'CASES'
--window-id abc||tovik: --window-id "abc": not an X window id
/s --window-id 0x12g||tovik: --window-id "0x12g": not an X window id
--window-id 0||tovik: --window-id "0": not an X window id
--window-id||tovik: --window-id needs ID
--window-id 0x7ffff01||tovik: --window-id 0x7ffff01: there is no X window 0x7ffff01 (the X server answers BadWindow
-window-id 134217473 /s||tovik: -window-id 134217473: there is no X window 0x7ffff01 (the X server answers BadWindow
--root|0x7ffff01|tovik: XSCREENSAVER_WINDOW 0x7ffff01: there is no X window 0x7ffff01
/s|screen|tovik: XSCREENSAVER_WINDOW "screen": not an X window id
CASES
