# Scaled up, the window shows each pixel of the saver's screen as N x N of
# the display's, exactly, whoever scales: the X server (RENDER, from memory
# shared with it), or the saver itself where the server cannot, which it
# then says once on standard error: no RENDER, no MIT-SHM, or shared memory
# it refuses (a client over TCP). A still sprite of random pixels is read
# back from the screen and compared, pixel for pixel, with the frame scaled
# by N on black.
SCREEN_SIZE=1280x720
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/x_server.sh"

BLOCK=30
make_home "$WORK/home" noise=000000
convert -seed 7 -size "${BLOCK}x${BLOCK}" xc: +noise Random -type TrueColor "BMP3:$WORK/home/Tovik/noise.bmp"
read -r screen_w screen_h <<<"${SCREEN_SIZE/x/ }"

# start_server NAME OPTION...: an X server of the screen's size beside the
# test's own; sets the display NAME_DISPLAY.
start_server() {
    local name=$1
    shift
    start_x_server "${name}_DISPLAY" 70 "$WORK/$name.log" -screen 0 "${SCREEN_SIZE}x24" "$@"
}
start_server norender -extension RENDER
start_server noshm -extension MIT-SHM
# The server checks a client's right to the shared memory by the client's
# user, which it knows only over a local socket.
start_server tcp -listen tcp
tcp_DISPLAY=localhost$tcp_DISPLAY
render_DISPLAY=$DISPLAY

# Whether the saver holds shared memory of its screen surface's size (the
# memory it shares with a server that scales), in bytes rounded up to pages.
holds_surface_memory() {
    local size=$((($1 + 4095) / 4096 * 4096)) range perms offset device inode path
    while read -r range perms offset device inode path; do
        [[ $path == /SYSV* ]] && [ $((16#${range#*-} - 16#${range%-*})) -eq $size ] && return 0
    done <"/proc/$SAVER_PID/maps"
    return 1
}

# Each case: the server | N | who scales | why the server does not, as said
# on standard error (an extended regular expression).
while IFS='|' read -r server n scaler why; do
    display_var=${server}_DISPLAY
    export DISPLAY=${!display_var}
    SAVER_EXE="$WORK/home/tovik" start_saver --scale "$n" /s
    wait_presents 10
    read -r x y w h frame presents first <"$WORK/state"
    surface_bytes=$(((screen_w / n) * (screen_h / n) * 4))
    if [ "$scaler" = server ]; then
        holds_surface_memory $surface_bytes || fail "$server, $n: the X server does not scale (no shared surface)"
    else
        ! holds_surface_memory $surface_bytes || fail "$server, $n: the surface is shared with a server that cannot scale"
    fi
    screenshot "$WORK/shot.png"
    convert -size "$SCREEN_SIZE" xc:black \( "$WORK/home/Tovik/noise.bmp" -scale "$((n * 100))%" \) \
        -geometry "+$((x * n))+$((y * n))" -composite "$WORK/expected.png"
    differ=$(compare -metric AE "$WORK/shot.png" "$WORK/expected.png" null: 2>&1 || true)
    [ "$differ" = 0 ] || fail "$server, $n: $differ pixels differ from the frame scaled by $n at $((x * n)),$((y * n))"
    kill -TERM "$SAVER_PID"
    expect_exit 0
    notes=$(grep -c "^tovik: the saver scales the screen itself" "$WORK/saver.err" || true)
    if [ -z "$why" ]; then
        [ "$notes" = 0 ] || fail "$server, $n: a note that the server cannot scale"
    else
        [ "$notes" = 1 ] && grep -qxE "tovik: the saver scales the screen itself, as the X server cannot: $why" "$WORK/saver.err" ||
            fail "$server, $n: not one note that the server cannot scale because $why"
    fi
    echo "ok: scaled by $n by the $scaler ($server): every pixel as it should be${why:+; says why}"
done <<'CASES'
render|2|server|
render|3|server|
norender|2|saver|the X server has no RENDER extension
norender|3|saver|the X server has no RENDER extension
noshm|2|saver|the X server has no MIT-SHM extension
tcp|3|saver|the X server refused XShmAttach \(request [0-9]+\.1\): BadAccess .*
CASES

# A daemon's window of the display's size, scaled up by the server, that its
# maker destroys while the saver draws in it: the saver ends as if told to,
# cleanly, with no X error.
export DISPLAY=$render_DISPLAY
open_test_window 1260x700+10+10
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
SAVER_EXE="$WORK/home/tovik" start_saver --window-id "$WINDOW" --scale 2
wait_presents 10
holds_surface_memory $(((WIDTH / 2) * (HEIGHT / 2) * 4)) ||
    fail "the X server does not scale into the daemon's ${WIDTH}x${HEIGHT} window"
kill "$WINDOW_PID"
expect_exit 0
if grep -q "X Error" "$WORK/saver.err"; then fail "the gone window broke the saver: $(cat "$WORK/saver.err")"; fi
echo "ok: the daemon's window destroyed under the server's scaling ends the saver cleanly"
