# On a touchscreen under sway (nested in the test's touchscreen host, so
# that sway's seat has a touchscreen and no pointer or keyboard), a tap on
# the saver ends it with exit code 0, as a click does; the saver does not
# end by itself before.
source "$(dirname "$0")/lib.sh"
start_touchscreen 640 480
start_sway
make_test_home block=0000ff
start_saver /s
wait_presents 10
still_running 0.5
tap_touchscreen 320 240
expect_exit 0
echo "ok: a tap ends it under sway"
