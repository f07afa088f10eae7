# Sourced by the shell test libraries, which define fail and keep the pid of
# the program under test in SAVER_PID.
#
# expect_exit_within WHAT SECONDS WANTED: waits up to SECONDS for the
# program to end and reaps it; fails, naming WHAT, if it is still running
# by then or ended with an exit code other than WANTED.
expect_exit_within() {
    local what=$1 seconds=$2 wanted=$3 code=0 tries=0
    while kill -0 "$SAVER_PID" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 100)) ] && fail "$what did not end within $seconds s"
        sleep 0.01
    done
    wait "$SAVER_PID" || code=$?
    SAVER_PID=""
    [ "$code" -eq "$wanted" ] || fail "exit code $code, expected $wanted"
}
