# Under weston's headless backend, which has no seat at all, the saver runs
# (a full-screen xdg_toplevel: weston has no layer-shell) and SIGTERM ends
# it with exit code 0 and nothing left behind.
source "$(dirname "$0")/lib.sh"
start_weston headless
start_saver /s
wait_presents 10
still_running 0.5
kill -TERM "$SAVER_PID"
expect_exit 0
echo "ok: no seat, no crash; SIGTERM ends it"
