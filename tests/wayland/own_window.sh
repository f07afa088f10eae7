# --window on Wayland: an ordinary xdg_toplevel that the pointer, clicks and
# other keys do not end; resized by the compositor it keeps running and
# drawing; Escape ends it, and so does closing it, each with exit code 0.
source "$(dirname "$0")/lib.sh"
need grim wtype convert
start_sway
start_pointer 600 400 640 480
make_test_home block=0000ff

start_saver --window 400x300
wait_presents 10
move_pointer 300 200
click_pointer
wtype -s 500 -k space
still_running 0.5
# sway tiles it over the whole output; made floating and smaller, it takes
# the new size.
swaymsg '[app_id=tovik] floating enable, resize set 320 240, move position 0 0' >/dev/null
still_running 0.5
grim "$WORK/window.png"
[ "$(pixel_at "$WORK/window.png" 160 120)" = "0000FF" ] || fail "no sprite in the middle of the resized window"
wtype -s 500 -k Escape
expect_exit 0
echo "ok: only Escape ends it; a resize keeps it drawing"

start_saver --window
wait_presents 10
swaymsg '[app_id=tovik] kill' >/dev/null
expect_exit 0
echo "ok: closing the window ends it"
