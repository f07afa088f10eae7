# Sourced by the tests that need an X server with two monitors and no
# hardware: Xorg's dummy driver (tests/x11/two_monitors.conf), which runs as
# root only.
#
# run_on_xorg_dummy INNER_VARIABLE SCRIPT ARGS...: starts Xorg on a display
# number that is free, with its outputs DUMMY0 (primary) and DUMMY1 side by
# side at 1024 x 768 each, runs "bash SCRIPT ARGS..." on it with
# INNER_VARIABLE=1 in its environment, stops the server and exits with the
# script's code (77, skipped, when not root). XORG_DUMMY_VIRTUAL="W H" in the
# environment makes the largest screen W x H instead of 2048 x 768, so that
# larger monitors and other layouts fit (their modes then exist too).
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

run_on_xorg_dummy() {
    local inner=$1 script=$2
    shift 2
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: Xorg with the dummy driver needs root"
        exit 77
    fi
    local conf server_dir number=40 server="" code=0 attempt started=""
    conf="$(cd "$(dirname "${BASH_SOURCE[0]}")/../x11" && pwd)/two_monitors.conf"
    server_dir=$(mktemp -d)
    mkdir "$server_dir/conf.d"
    if [ -n "${XORG_DUMMY_VIRTUAL:-}" ]; then
        sed "s/^\( *Virtual\) .*/\1 $XORG_DUMMY_VIRTUAL/" "$conf" >"$server_dir/xorg.conf"
        conf="$server_dir/xorg.conf"
    fi
    # shellcheck disable=SC2064
    trap 'if [ -n "$server" ]; then kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; fi; rm -rf "$server_dir"' EXIT
    # Tests side by side may pick the same free number: the server is ours
    # once a client is served there and the display's lock names it; one
    # that ended at its start (another took the number) is tried again on
    # the next number.
    for attempt in $(seq 10); do
        while ! x_display_free "$number"; do number=$((number + 1)); done
        Xorg ":$number" -config "$conf" -configdir "$server_dir/conf.d" \
            -logfile "$server_dir/Xorg.log" -noreset -nolisten tcp >"$server_dir/out" 2>&1 &
        server=$!
        for _ in $(seq 200); do
            kill -0 "$server" 2>/dev/null || break
            if DISPLAY=":$number" xdpyinfo >/dev/null 2>&1 && x_server_owns "$number" "$server"; then
                started=1
                break
            fi
            sleep 0.05
        done
        [ -n "$started" ] && break
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        server=""
        number=$((number + 1))
    done
    [ -n "$started" ] || { cat "$server_dir/out" >&2; echo "FAIL: Xorg did not start" >&2; exit 1; }
    export DISPLAY=":$number"
    xrandr --addmode DUMMY1 1024x768
    xrandr --output DUMMY0 --mode 1024x768 --pos 0x0 --primary \
        --output DUMMY1 --mode 1024x768 --pos 1024x0
    local monitors
    monitors=$(xrandr --listmonitors | awk 'NR == 1 { print $2 }')
    [ "$monitors" = 2 ] || { echo "FAIL: the server shows $monitors monitors: $(xrandr --listmonitors)" >&2; exit 1; }
    env "$inner=1" bash "$script" "$@" || code=$?
    exit $code
}
