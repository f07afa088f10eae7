# Sourced by the shell test libraries, which define fail and WORK (whose
# saver.err is the program's standard error, by start_saver) and keep the
# pid of the program under test in SAVER_PID.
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

# expect_signal_ends WHAT SIGNAL WANTED: sends SIGNAL to the program, reaps
# it and sets ENDED_MS to the milliseconds from the signal to its end; fails,
# naming WHAT, unless it ended within a generous second (its own bound is a
# tenth; the figure says how it kept that) with exit code WANTED. The shell
# watches it itself, a millisecond at a time (a read that times out on a
# FIFO nobody writes to): a helper process would be the script's own copy
# until it runs its command, and a signal then would run the script's exit
# trap.
expect_signal_ends() {
    local what=$1 signal=$2 wanted=$3 start now code=0
    if [ -z "${NEVER_FD:-}" ]; then
        mkfifo "$WORK/never"
        exec {NEVER_FD}<>"$WORK/never"
    fi
    start=$EPOCHREALTIME
    kill "-$signal" "$SAVER_PID"
    while kill -0 "$SAVER_PID" 2>/dev/null; do
        now=$EPOCHREALTIME
        ENDED_MS=$(((${now//[.,]/} - ${start//[.,]/}) / 1000))
        if [ "$ENDED_MS" -gt 1000 ]; then
            kill -KILL "$SAVER_PID" 2>/dev/null || true
            fail "$what: SIG$signal did not end the program within a second"
        fi
        read -r -t 0.001 -u "$NEVER_FD" || true
    done
    now=$EPOCHREALTIME
    wait "$SAVER_PID" || code=$?
    SAVER_PID=""
    ENDED_MS=$(((${now//[.,]/} - ${start//[.,]/}) / 1000))
    [ "$code" -eq "$wanted" ] || fail "$what: SIG$signal: exit code $code after $ENDED_MS ms, expected $wanted"
}

# still_alive WHAT: the program is still running a moment later (it did
# not end, nor find the single-copy lock held at its start).
still_alive() {
    sleep 0.3
    kill -0 "$SAVER_PID" 2>/dev/null || fail "$1: the program ended: $(cat "$WORK/saver.err")"
}

# expect_refusal WHAT LINE [SECONDS]: the program ends by itself within
# SECONDS (10 unless given) with exit code 2, having said LINE and nothing
# else on standard error (the observers' report aside), which WORK/said
# then holds.
expect_refusal() {
    local what=$1 wanted=$2 seconds=${3:-10}
    expect_exit_within "$what: the program" "$seconds" 2
    grep -v -e "^tovik: live objects: " -e "^tovik: nothing left behind$" "$WORK/saver.err" \
        >"$WORK/said" || true
    [ "$(wc -l <"$WORK/said")" -eq 1 ] && grep -qxF "$wanted" "$WORK/said" ||
        fail "$what: the program did not say \"$wanted\": $(cat "$WORK/saver.err")"
}
