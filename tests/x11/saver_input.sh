# Any sign of the user ends the saver cleanly: a key, a click, a movement of
# the pointer (of more than 10 pixels), a change of focus; so does SIGTERM,
# SIGINT and SIGHUP.
source "$(dirname "$0")/lib.sh"

xclock -geometry 100x100+10+10 &
CLOCK=$!
for i in $(seq 100); do
    CLOCK_WINDOW=$(xdotool search --pid "$CLOCK" 2>/dev/null | head -1 || true)
    [ -n "$CLOCK_WINDOW" ] && break
    sleep 0.05
done
[ -n "$CLOCK_WINDOW" ] || fail "no other window to give the focus to"

for how in key alt-key left-click middle-click right-click wheel motion vertical-motion focus \
    sigterm sigint sighup; do
    xdotool mousemove 320 240
    start_saver /s
    wait_presents 5
    case $how in
        key) xdotool key a ;;
        alt-key) xdotool key alt+x ;;
        left-click) xdotool click 1 ;;
        middle-click) xdotool click 2 ;;
        right-click) xdotool click 3 ;;
        wheel) xdotool click 4 ;;
        motion) xdotool mousemove_relative 25 15 ;;
        vertical-motion) xdotool mousemove_relative -- 0 -30 ;;
        focus) xdotool windowfocus --sync "$CLOCK_WINDOW" ;;
        sigterm) kill -TERM "$SAVER_PID" ;;
        sigint) kill -INT "$SAVER_PID" ;;
        sighup) kill -HUP "$SAVER_PID" ;;
    esac
    expect_exit 0
    echo "ok: $how ends the saver"
done
