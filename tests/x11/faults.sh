# Faults a user or a hostile pack brings about, on the real program: what
# is not a file in the place of a frame or of the settings, a Speed of 30 s,
# a display that goes away, two copies started at the same instant, and
# saves that cannot reach the disk.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/x_server.sh"

FULL_DISK=$BUILD/libtovik_full_disk.so
[ -f "$FULL_DISK" ] || fail "no $FULL_DISK: build the tests first"
# LD_PRELOAD splits at spaces, and the build may lie in a folder with them.
cp "$FULL_DISK" "$WORK/libtovik_full_disk.so"
FULL_DISK=$WORK/libtovik_full_disk.so

# A FIFO with nobody writing to it, a folder and /dev/zero as the second of
# three frames, and then as the settings file: the saver shows what it can
# and ends at a key.
for kind in fifo folder zero; do
    for place in frame settings; do
        HOME_DIR="$WORK/home-$kind-$place"
        make_home "$HOME_DIR" a=ff0000
        printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|0\r\nItems=3\r\n01=a.bmp\r\n02=b.bmp\r\n03=a.bmp\r\n' \
            >"$HOME_DIR/Tovik/a.seq"
        target=$HOME_DIR/Tovik/b.bmp
        [ $place = frame ] || { target=$HOME_DIR/tovik.ini; rm -f "$target"; }
        case $kind in
            fifo) mkfifo "$target" ;;
            folder) mkdir "$target" ;;
            zero) ln -s /dev/zero "$target" ;;
        esac
        SAVER_EXE=$HOME_DIR/tovik start_saver /s
        # Without a sequence nothing is drawn: the window is up once it has
        # the focus.
        if [ $place = frame ]; then
            wait_presents 3
        else
            for i in $(seq 500); do
                xdotool search --class Tovik >/dev/null 2>&1 && break
                kill -0 "$SAVER_PID" || fail "$kind as $place: the saver ended"
                sleep 0.02
            done
        fi
        xdotool key space
        expect_exit 0
        echo "ok: $kind as the $place: the saver runs and ends at a key"
    done
done

# A key ends the saver at once whatever the Speed: with 30 s between frames
# it still ends within the 5 s expect_exit allows.
HOME_DIR="$WORK/home-slow"
make_home "$HOME_DIR" a=00ff00
sed -i 's/Speed=20/Speed=30000/' "$HOME_DIR/Tovik/a.seq"
SAVER_EXE=$HOME_DIR/tovik start_saver /s
wait_presents 1
xdotool key space
expect_exit 0
echo "ok: a key ends the saver at once at Speed=30000"

# The display goes away under the running saver, at several moments after
# its window is up: the saver ends with exit code 2 and a line naming the
# display, and does not hang waiting for the server. A server of this test's
# own, on a display number it picks itself.
for delay in 0 0.1 0.4 1; do
    start_x_server LOST_DISPLAY 60 "$WORK/lost-xvfb.log" -screen 0 320x240x24
    code=0
    DISPLAY=$LOST_DISPLAY "$SHIPPED" /s 2>"$WORK/lost.err" &
    LOST_PID=$!
    for i in $(seq 500); do
        DISPLAY=$LOST_DISPLAY xdotool search --pid "$LOST_PID" >/dev/null 2>&1 && break
        kill -0 "$LOST_PID" 2>/dev/null || fail "the saver ended on the test's own display $LOST_DISPLAY: $(cat "$WORK/lost.err")"
        sleep 0.02
    done
    sleep "$delay"
    kill -KILL "$LOST_DISPLAY_PID"
    wait "$LOST_DISPLAY_PID" 2>/dev/null || true
    forget_x_server "$LOST_DISPLAY"
    for i in $(seq 500); do
        kill -0 "$LOST_PID" 2>/dev/null || break
        sleep 0.02
    done
    if kill -0 "$LOST_PID" 2>/dev/null; then
        kill -KILL "$LOST_PID"
        fail "display lost after ${delay}s: the saver did not end within 10 s"
    fi
    wait "$LOST_PID" || code=$?
    [ "$code" -eq 2 ] || fail "display lost after ${delay}s: exit code $code, expected 2: $(cat "$WORK/lost.err")"
    grep -q "^tovik: .*\"$LOST_DISPLAY\"" "$WORK/lost.err" ||
        fail "display lost after ${delay}s: no line naming the display: $(cat "$WORK/lost.err")"
done
echo "ok: a display that goes away ends the saver with a line"

# Two copies started at the same instant, 100 times: exactly one runs, the
# other ends at once with exit code 1.
for round in $(seq 100); do
    "$SHIPPED" /s 2>/dev/null &
    first=$!
    "$SHIPPED" /s 2>/dev/null &
    second=$!
    ended=""
    for i in $(seq 1000); do
        if ! kill -0 $first 2>/dev/null; then ended=$first; running=$second; break; fi
        if ! kill -0 $second 2>/dev/null; then ended=$second; running=$first; break; fi
        sleep 0.01
    done
    [ -n "$ended" ] || fail "round $round: neither copy ended within 10 s"
    code=0
    wait $ended || code=$?
    [ "$code" -eq 1 ] || fail "round $round: the copy that ended exited with $code, expected 1"
    kill -0 $running 2>/dev/null || fail "round $round: no copy runs"
    kill -TERM $running
    code=0
    wait $running || code=$?
    [ "$code" -eq 0 ] || fail "round $round: the running copy exited with $code, expected 0"
done
echo "ok: of two copies started together exactly one runs, 100 times"

# Saves that cannot reach the disk: the setup says which file and why, and
# exits with code 3; the user's file is as it was. The answers come from a
# terminal of the setup's own (script), typed ahead: yes to the palette,
# no to the speed.
SETUP_HOME="$WORK/setup-home"
mkdir -p "$SETUP_HOME"
cp "$SHIPPED" "$SETUP_HOME/tovik"
USER_DIR=$XDG_CONFIG_HOME/tovik
run_setup() {
    local code=0
    printf 'y\nn\n' | env -u DISPLAY -u WAYLAND_DISPLAY "$@" \
        script -qec "$SETUP_HOME/tovik /c 2>'$WORK/setup.err'" /dev/null >/dev/null || code=$?
    echo $code
}
expect_not_saved() {
    local code=$1 reason=$2 what=$3
    [ "$code" -eq 3 ] || fail "$what: exit code $code, expected 3: $(cat "$WORK/setup.err")"
    grep -qx "tovik: the settings could not be saved to $USER_DIR/tovik.ini: $reason" "$WORK/setup.err" ||
        fail "$what: standard error says: $(cat "$WORK/setup.err")"
    [ "$(wc -l <"$WORK/setup.err")" -eq 1 ] || fail "$what: more than one line: $(cat "$WORK/setup.err")"
}
BEFORE='[Index]\r\nPalette=16col\r\nSpeed=30\r\n'

# A full disk: every write to the temporary file fails with ENOSPC.
rm -rf "$USER_DIR"
mkdir -p "$USER_DIR"
printf "$BEFORE" >"$USER_DIR/tovik.ini"
code=$(run_setup LD_PRELOAD="$FULL_DISK" ASAN_OPTIONS=verify_asan_link_order=0)
expect_not_saved "$code" "No space left on device" "full disk"
[ "$(printf "$BEFORE")" = "$(cat "$USER_DIR/tovik.ini")" ] || fail "full disk: tovik.ini changed"
[ "$(ls -A "$USER_DIR")" = tovik.ini ] || fail "full disk: left behind: $(ls -A "$USER_DIR")"
echo "ok: a full disk is reported, exit code 3"

# A folder in the place of the user's tovik.ini.
rm -rf "$USER_DIR"
mkdir -p "$USER_DIR/tovik.ini"
code=$(run_setup)
expect_not_saved "$code" "it is not a regular file that can be read" "folder as tovik.ini"
echo "ok: a folder in the place of tovik.ini is reported, exit code 3"

# A folder the user may not write in, as an ordinary user (nobody) when
# the test runs as root, who may write anywhere.
rm -rf "$USER_DIR"
mkdir -p "$USER_DIR"
printf "$BEFORE" >"$USER_DIR/tovik.ini"
if [ "$(id -u)" -eq 0 ]; then
    chmod -R a+rX "$WORK"
    touch "$WORK/setup.err"
    chmod a+rw "$WORK/setup.err"
    NOBODY_RUN=$WORK/nobody-run
    mkdir -m 700 "$NOBODY_RUN"
    chown 65534:65534 "$NOBODY_RUN"
    code=$(run_setup XDG_RUNTIME_DIR="$NOBODY_RUN" setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    chmod a-w "$USER_DIR"
    code=$(run_setup)
    chmod u+w "$USER_DIR"
fi
expect_not_saved "$code" "Permission denied" "read-only folder"
[ "$(printf "$BEFORE")" = "$(cat "$USER_DIR/tovik.ini")" ] || fail "read-only folder: tovik.ini changed"
echo "ok: a read-only folder is reported, exit code 3"
