# Under a compositor of the test's own (tovik-test-outputs), an output whose
# mode and scale change while the saver covers it: the saver draws at the
# density it was asked for on the new output, whichever the compositor told
# first, the output's new scale or the surface's new size, and also when
# the surface keeps its size (a mode twice as large at twice the scale).
# Without --scale the saver's screen is the output's size in the
# compositor's coordinates, whatever the scale. Each case ends with one
# pixel of the saver's screen as one pixel of the buffer shown (the
# compositor scales the rest), which the still sprite's size in the buffer
# shows: 120 x 120, or its top left 60 x 60 where the screen shrank to
# 320 x 240 under it (a still sprite keeps its place).
source "$(dirname "$0")/lib.sh"
need convert
make_test_home block=ff0000

# Each case: the saver's options | the new mode | its scale | which the
# saver hears first | the buffer it then shows (WIDTHxHEIGHT@BUFFER_SCALE) |
# the sprite's size in it.
CASES=0
while IFS='|' read -r options mode scale how wanted sprite; do
    what="${options:-no option}, 640x480 at 1 to $mode at $scale, $how"
    socket=scale-$CASES
    CASES=$((CASES + 1))
    start_host tovik-test-outputs "$socket" 640x480
    # shellcheck disable=SC2086
    WAYLAND_DISPLAY=$socket start_saver $options /s
    wait_presents 10
    wait_host_answer "$socket" lit "$what" look 1
    host_says "$socket" rescale 1 "$mode" "$scale" "$how"
    wait_host_answer "$socket" "$wanted" "$what" size 1
    # The program was told of its new screen and draws on it.
    presents=$(awk '{print $6}' "$WORK/state")
    wait_presents $((presents + 5))
    wait_host_answer "$socket" lit "$what" look 1
    still_running 0.3
    host_says "$socket" size 1
    [ "$(host_answer "$socket")" = "$wanted" ] || fail "$what: then $(host_answer "$socket"), not $wanted"
    # One pixel of the saver's screen is one pixel of that buffer.
    wait_host_answer "$socket" "$sprite" "$what: the sprite in the buffer" sprite 1
    host_says "$socket" unplug 1 together
    expect_exit 0
    exec {HOST_IN[$socket]}>&-
    wait "$HOST_PID" || fail "$what: the test's compositor failed"
    echo "ok: $what: $wanted"
done <<'CASES'
--scale 1|1280x960|2|output-first|1280x960@2|120x120
--scale 1|640x480|2|output-first|640x480@2|120x120
--scale 1|640x480|2|configure-first|640x480@2|120x120
--scale 2|1280x960|2|output-first|640x480@1|120x120
|1280x960|2|output-first|640x480@1|120x120
|640x480|2|configure-first|320x240@1|60x60
CASES
