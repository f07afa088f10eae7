# swayidle starts the saver when the seat has been idle for its timeout; a
# key ends it; after the next idle period swayidle starts it again.
source "$(dirname "$0")/lib.sh"
need swayidle wtype
start_sway
start_pointer 600 400 640 480
make_test_home block=ffffff
start_swayidle 1

wait_idle_start 1
echo "ok: started after the idle timeout"
wtype -s 500 -k space
saver_gone
echo "ok: a key ends it"
wait_idle_start 2
echo "ok: started again after the next idle period"
wtype -s 500 -k space
saver_gone
kill "$IDLE_PID"
