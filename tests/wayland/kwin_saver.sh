# Under KWin (kwin_wayland --virtual) the saver is a layer-shell overlay of
# the output's size, which covers the output, a full-screen window under it
# included, with its sprite in the middle; a key ends it with exit code 0,
# and so do a click and a pointer move of more than 10 px, while a move of
# 5 px does not. Keys and moves come from KDE's fake-input protocol
# (tovik-test-fake-input), screenshots from KWin's D-Bus interface.
source "$(dirname "$0")/lib.sh"
need convert weston-fullscreen
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || skip "python3-gi is not installed"
start_kwin
start_fake_input
make_test_home block=ff0000

# A full-screen window of another program (weston-fullscreen: a blue frame
# around the output, full screen at its key f), which the saver must cover.
as_user "${KWIN_SESSION[@]}" weston-fullscreen >"$WORK/window.log" 2>&1 &
window_shown() {
    kwin_screenshot "$WORK/before.ppm"
    [ "$(pixel_at "$WORK/before.ppm" 3 3)" = "0000FF" ]
}
for i in $(seq 100); do
    window_shown && break
    sleep 0.05
done
[ "$i" -lt 100 ] || fail "the window under the saver did not show: $(cat "$WORK/window.log")"
fake_input key 33 # f

# The saver asks KWin for an overlay (layer 3) on the output, which KWin
# sizes to the output, and shows buffers of that size.
WAYLAND_DEBUG=1 start_saver /s
wait_presents 10
still_running 0.5
grep -q 'zwlr_layer_shell_v1@[0-9]*\.get_layer_surface(new id zwlr_layer_surface_v1@[0-9]*, wl_surface@[0-9]*, wl_output@[0-9]*, 3, "tovik")' \
    "$WORK/saver.err" || fail "the saver did not ask for an overlay on the output"
grep -q 'zwlr_layer_surface_v1@[0-9]*\.configure([0-9]*, 640, 480)' "$WORK/saver.err" ||
    fail "KWin did not size the overlay to the output"
grep -q 'wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, [0-9]*, 640, 480,' "$WORK/saver.err" ||
    fail "the saver's buffers are not of the output's size"
echo "ok: a layer-shell overlay of the output's size"

# On the screen: the sprite where the saver says it is, black all around.
kwin_screenshot "$WORK/saver.ppm"
read -r x y w h _ <"$WORK/state"
[ "$(pixel_at "$WORK/saver.ppm" $((x + w / 2)) $((y + h / 2)))" = "FF0000" ] ||
    fail "no sprite at $x,$y: $(pixel_at "$WORK/saver.ppm" $((x + w / 2)) $((y + h / 2)))"
[ "$(convert "$WORK/saver.ppm" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
    -format "%[max]" info:)" = "0" ] || fail "the output is not black around the sprite"
echo "ok: the saver covers the output and the full-screen window on it"

fake_input key 57 # space
expect_exit 0
echo "ok: a key ends it"

start_saver /s
wait_presents 10
fake_input click
expect_exit 0
echo "ok: a click ends it"

# KWin puts the pointer into the saver's surface where it was: moves count
# from there.
start_saver /s
wait_presents 10
fake_input move 5 0
still_running 0.5
fake_input move -5 5
still_running 0.5
echo "ok: moves of 5 px do not end it"
fake_input move 11 -5
expect_exit 0
echo "ok: a move of 11 px ends it"
