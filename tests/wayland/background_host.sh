# tovik --background under a compositor of the tests' own that offers
# exactly what a layer-shell wallpaper needs (wl_compositor, wl_shm,
# wl_output, zwlr_layer_shell_v1, no seat), as the compositor a locker runs
# its background on (swaylock-plugin) does: it covers every output with a
# surface of the background layer that takes no keyboard and no pointer,
# draws its sprite on the first, follows outputs that come and go (also
# all of them gone and one back), keeps one background per display while a
# saver may run beside it, takes no lock on a connection handed over in
# WAYLAND_SOCKET, and ends on SIGTERM with exit code 0 and nothing left
# behind; with --each-monitor every output has its own sprite.
source "$(dirname "$0")/lib.sh"
need convert python3 pgrep
make_test_home block=ff0000
start_host tovik-test-outputs bg-0 --no-seat 640x480 640x480
export WAYLAND_DISPLAY=bg-0

wait_shows() {
    wait_host_answer bg-0 "$2" "$3" look "$1"
}

start_saver --background
wait_presents 10
wait_shows 1 lit "the first output"
wait_shows 2 black "the second output"
for n in 1 2; do
    host_says bg-0 role "$n"
    [ "$(host_answer bg-0)" = "background none empty" ] ||
        fail "output $n: the surface is $(host_answer bg-0), not background none empty"
done
echo "ok: the background layer on both outputs, no keyboard, no input region; the sprite on the first"

# An output that comes is covered; the sprite goes over when its own goes.
host_says bg-0 plug 640x480
wait_shows 3 black "an output that came"
host_says bg-0 unplug 1 together
wait_shows 2 lit "the first output gone"
echo "ok: an output that came is covered, and the sprite follows when its output goes"

# Every output gone: a background waits for the next one.
host_says bg-0 unplug 2 together
host_says bg-0 unplug 3 closed-first
still_running 0.5
host_says bg-0 plug 800x600
wait_shows 4 lit "an output after none"
host_says bg-0 size 4
[ "$(host_answer bg-0)" = "800x600@1" ] || fail "the sprite's output shows $(host_answer bg-0), not 800x600@1"
echo "ok: with every output gone it runs on, and shows itself on the next that comes"

# One background per display: a second one ends with exit code 1...
"$SAVER_EXE" --background 2>"$WORK/second.err" && code=0 || code=$?
[ "$code" -eq 1 ] || fail "a second background on the same display ended with $code, not 1"
grep -q "already runs on the background of display \"bg-0\"" "$WORK/second.err" ||
    fail "the second background said: $(cat "$WORK/second.err")"
# ...a saver runs beside it (a saver's lock is its own)...
"$SAVER_EXE" /s 2>"$WORK/saver2.err" &
beside=$!
sleep 1
kill -0 "$beside" 2>/dev/null || fail "a saver beside the background ended: $(cat "$WORK/saver2.err")"
kill -TERM "$beside"
wait "$beside" || fail "the saver beside the background ended with $?"
# ...and one on a connection handed over in WAYLAND_SOCKET takes no lock.
python3 - "$XDG_RUNTIME_DIR/bg-0" "$SAVER_EXE" <<'PY' || fail "a background on WAYLAND_SOCKET did not run"
import os, signal, socket, subprocess, sys, time
connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
connection.connect(sys.argv[1])
environment = dict(os.environ, WAYLAND_SOCKET=str(connection.fileno()))
del environment["WAYLAND_DISPLAY"]
# Also asked for a sprite on every output: copies could not reach this
# compositor, and it runs alone.
saver = subprocess.Popen([sys.argv[2], "--background", "--each-monitor"], env=environment,
                         pass_fds=[connection.fileno()])
connection.close()
time.sleep(1.5)
if saver.poll() is not None:
    sys.exit(f"it ended with {saver.returncode}")
saver.send_signal(signal.SIGTERM)
sys.exit(saver.wait(5))
PY
echo "ok: one background per display, a saver beside it, no lock on WAYLAND_SOCKET"

kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: SIGTERM ends it with exit code 0"
exec {HOST_IN[bg-0]}>&-
wait "$HOST_PID" || fail "the test's compositor failed"

# With a sprite on every output: both lit, and SIGTERM ends both.
start_host tovik-test-outputs bg-1 --no-seat 640x480 640x480
export WAYLAND_DISPLAY=bg-1
start_saver --background --each-monitor
wait_presents 10
wait_host_answer bg-1 lit "each output, the first" look 1
wait_host_answer bg-1 lit "each output, the second" look 2
host_says bg-1 role 2
[ "$(host_answer bg-1)" = "background none empty" ] || fail "the copy's surface is $(host_answer bg-1)"
kill -TERM "$SAVER_PID"
expect_exit 0
sleep 0.2
! pgrep -f "$WORK/home/tovik" >/dev/null || fail "a copy runs on: $(pgrep -af "$WORK/home/tovik")"
echo "ok: --each-monitor: a background with its sprite on each output; SIGTERM ends both"
