# Sourced by the tests that run an X server of their own beside the one they
# run under. The caller defines fail.
#
# A display number is free when no server holds it: no lock file, no socket
# file and no abstract socket. A lock is not trusted to be stale by its pid,
# which may be another process's by now; such numbers are skipped.
x_display_free() {
    local n=$1
    [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] &&
        ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix
}

# x_server_owns N PID: the server holding display N is process PID; its lock
# file holds its pid. A client served on N may have been served by another
# server that took the number first, while PID is still finding that out.
x_server_owns() {
    local held
    held=$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null) && [ "$held" = "$2" ]
}

# start_x_server VAR FIRST LOG ARGS...: starts Xvfb with ARGS on the first
# free display number from FIRST, waits until a client is served there by
# this server, and sets VAR to the display (":N") and VAR_PID to the server.
# A server that ends at its start (another took the number in the meantime)
# is tried again on the next number. The server's output goes to LOG.
#
# The server never resets: by default an X server resets when its last
# client leaves, and drops every client still setting up its connection at
# that moment, so the test's first client, coming just as the check's client
# leaves, could be refused.
start_x_server() {
    local var=$1 n=$2 log=$3 server
    shift 3
    for _ in $(seq 20); do
        while ! x_display_free "$n"; do n=$((n + 1)); done
        Xvfb ":$n" -nolisten tcp -noreset "$@" >"$log" 2>&1 &
        server=$!
        for _ in $(seq 500); do
            kill -0 "$server" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && x_server_owns "$n" "$server"; then
                printf -v "$var" ':%s' "$n"
                printf -v "${var}_PID" '%s' "$server"
                return 0
            fi
            sleep 0.02
        done
        # Ended at its start, or never served a client within 10 s.
        kill -KILL "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        n=$((n + 1))
    done
    fail "no X server of the test's own would start: $(cat "$log")"
}

# forget_x_server DISPLAY: what a server killed with SIGKILL leaves behind,
# its lock file and its socket file, so that a later test does not skip the
# number or take its pid, reused, for a live server.
forget_x_server() {
    local n=${1#:}
    rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
}
