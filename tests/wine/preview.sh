# /p HWND under Wine: the saver runs as a child of the window it is given,
# as the desktop's settings show it in their little monitor; keys and mouse
# over it do not end it, and it ends with exit code 0 once that window goes.
# A /p without a window ends at once with exit code 2.
source "$(dirname "$0")/lib.sh"

make_home
code=0
(cd "$HOME_DIR" && wine tovik.scr /p) 2>"$WORK/saver.err" || code=$?
[ "$code" -eq 2 ] || fail "/p without a window: exit code $code, expected 2"
grep -q "/p needs the number of a window" "$WORK/saver.err" || fail "/p without a window says nothing"
rm "$WORK/saver.err"
echo "ok: /p without a window ends with exit code 2 and says why"

cp "$WIN_TESTS/preview_host.exe" "$HOME_DIR/"
(cd "$HOME_DIR" && exec wine preview_host.exe tovik.scr close-preview) >"$WORK/host.out" 2>&1 &
SAVER_PID=$!
# The saver's window becomes a child of the host's and fills it. (What the
# child draws is not looked at: Wine shows nothing of what a process draws
# into a child of another process's window, so the host's area stays white
# under Wine; on Windows the child shows the miniature.)
tries=0
until grep -q "^preview " "$WORK/host.out"; do
    kill -0 "$SAVER_PID" 2>/dev/null || fail "the host ended: $(cat "$WORK/host.out")"
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "no preview in the host's window within 10 s: $(cat "$WORK/host.out")"
    sleep 0.1
done
tr -d "\r" <"$WORK/host.out" | grep -qx "preview 152x112" || fail "the preview does not fill the host's window: $(cat "$WORK/host.out")"
echo "ok: the saver's window is a child that fills the window of /p HWND"

xdotool mousemove 100 90 sleep 0.2 mousemove 120 100 click 1 key space
# Input that ended it would end the saver within about 2 s (destroying a
# window under Wine without a window manager): after 3 s it must still run.
sleep 3
grep -q "saver ended" "$WORK/host.out" && fail "input over the preview ended it"
echo "ok: keys and the mouse over the preview do not end it"

touch "$HOME_DIR/close-preview"
expect_exit 0
grep -q "saver exit 0" "$WORK/host.out" || fail "the host says: $(cat "$WORK/host.out")"
echo "ok: the preview ends with exit code 0 when its window goes"
