# The desktop's conventions under Wine: started with no argument (Explorer's
# "Configure") the saver asks its setup's questions; "/c:HWND" shows them in
# boxes owned by that window; the saver's window is topmost and titled
# "Tovik", so that the task list names it.
source "$(dirname "$0")/lib.sh"
PROBE="$WIN_TESTS/window_probe.exe"

make_home
cp "$PROBE" "$HOME_DIR/"
# The demo's tovik.ini holds the 256 colour palette: the first box offers
# 16 colours. N and Escape (Cancel) change nothing.
start_saver
(cd "$HOME_DIR" && wine window_probe.exe box "Tovik Setup") >"$WORK/box.out" 2>&1 ||
    fail "no argument: no setup box: $(cat "$WORK/box.out")"
grep -q "^text Switch to 16 colour palette ?" <(tr -d '\r' <"$WORK/box.out") ||
    fail "the box shows: $(cat "$WORK/box.out")"
answer_box "Tovik Setup" n
(cd "$HOME_DIR" && wine window_probe.exe box "Tovik Speed Setup") >/dev/null 2>&1 || fail "no speed box"
answer_box "Tovik Speed Setup" Escape
expect_exit 0
cmp -s "$PACKAGE/tovik.ini" "$HOME_DIR/tovik.ini" || fail "cancelled, yet tovik.ini changed"
echo "ok: with no argument the setup asks"

# The boxes of /c:HWND belong to that window.
(cd "$HOME_DIR" && exec wine window_probe.exe own tovik.scr) >"$WORK/own.out" 2>&1 &
SAVER_PID=$!
seen() { tr -d '\r' <"$WORK/own.out" | grep -c "^box $1 " || true; }
for box in "Tovik Setup:n" "Tovik Speed Setup:Escape"; do
    tries=0
    until [ "$(seen "${box%:*}")" -ge 1 ]; do
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the setup ended early: $(cat "$WORK/own.out")"
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "no box \"${box%:*}\" within 20 s: $(cat "$WORK/own.out")"
        sleep 0.1
    done
    answer_box "${box%:*}" "${box#*:}"
done
expect_exit 0
tr -d '\r' <"$WORK/own.out" | grep -qx "exit 0" || fail "the setup of /c:HWND: $(cat "$WORK/own.out")"
if tr -d '\r' <"$WORK/own.out" | grep -q "^box .* unowned$"; then
    fail "a box of /c:HWND is not owned by that window: $(cat "$WORK/own.out")"
fi
echo "ok: the boxes of /c:HWND are owned by that window"

start_saver /s
wait_window "${SCREEN_SIZE}+0+0"
(cd "$HOME_DIR" && wine window_probe.exe saver) >"$WORK/saver.raw" 2>&1 || true
tr -d '\r' <"$WORK/saver.raw" >"$WORK/saver.out"
grep -qx "title Tovik" "$WORK/saver.out" || fail "the saver's window is not titled Tovik: $(cat "$WORK/saver.out")"
grep -qx "topmost 1" "$WORK/saver.out" || fail "the saver's window is not topmost: $(cat "$WORK/saver.out")"
xdotool key space
expect_exit 0
echo "ok: the saver's window is topmost and titled Tovik"
