# On a touchscreen under weston (its wayland backend, full screen in the
# test's touchscreen host), where the saver is a full-screen xdg_toplevel, a
# tap on it ends it with exit code 0, as a click does.
source "$(dirname "$0")/lib.sh"
start_touchscreen 640 480
start_weston wayland
make_test_home block=0000ff
start_saver /s
wait_presents 10
still_running 0.5
tap_touchscreen 100 400
expect_exit 0
echo "ok: a tap ends it under weston"
