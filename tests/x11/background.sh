# tovik --background under Xvfb (no window manager): a window of the desktop
# type (_NET_WM_WINDOW_TYPE_DESKTOP) that draws the sprite and stays below a
# window opened before it; keys, clicks, pointer moves and the focus going
# elsewhere do not end it; SIGTERM ends it with exit code 0 and nothing left
# behind.
source "$(dirname "$0")/lib.sh"
BLOCK=300 make_home "$WORK/home" block=ff0000

# The other window, in the middle, over the middle of the large sprite.
open_test_window 100x100+270+190
SAVER_EXE="$WORK/home/tovik" start_saver --background
wait_presents 10
screenshot "$WORK/shot.png"
[ "$(pixel_at "$WORK/shot.png" 200 240)" = FF0000 ] ||
    fail "no sprite beside the window: $(pixel_at "$WORK/shot.png" 200 240)"
[ "$(pixel_at "$WORK/shot.png" 320 240)" != FF0000 ] || fail "the sprite is above the other window"
echo "ok: it draws, below the window opened before it"

types=""
for id in $(xdotool search --pid "$SAVER_PID" 2>/dev/null); do
    types+=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null || true)
done
[[ $types == *_NET_WM_WINDOW_TYPE_DESKTOP* ]] || fail "no window of the desktop type: $types"
echo "ok: a window of the desktop type"

xdotool mousemove 50 50
xdotool key a
xdotool click 1
xdotool mousemove_relative 100 100
xdotool click 3
xdotool windowfocus --sync "$(xdotool search --pid "$WINDOW_PID" | head -1)"
xdotool key Escape
still_running() {
    sleep 0.5
    kill -0 "$SAVER_PID" 2>/dev/null || fail "input ended the background"
}
still_running
echo "ok: keys, clicks, moves and the focus elsewhere do not end it"

kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: SIGTERM ends it with exit code 0"
