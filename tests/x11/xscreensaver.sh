# Under Debian's XScreenSaver daemon, run as an ordinary user (it runs no
# hacks as root) with the programs line its users write for any hack,
# "tovik --root": activation starts Tovik, which draws in the daemon's
# window; deactivation ends it, nothing left alive. The settings dialog's
# preview (--window-id on its small window) shows a miniature of the screen.
SCREEN_SIZE=${SCREEN_SIZE:-1280x1024}
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the test makes an ordinary user for the daemon, which needs root"
    exit 77
fi
USER_NAME=tovik-daemon
source "$(dirname "$0")/../support/test_user.sh"
source "$(dirname "$0")/../support/x_server.sh"
make_test_user "$USER_NAME"

# The hack with its data, and the user's ~/.xscreensaver: one saver, never
# blanking by itself. The programs line names the build's program by its
# path: the daemon looks for hacks in its own folder (an installed Tovik's
# /usr/libexec/xscreensaver) before the PATH.
chmod a+rx "$WORK"
make_home "$WORK/hacks" block=30c060
chmod -R a+rX "$WORK/hacks"
HOME_DIR="$WORK/home"
OUT="$WORK/out"
# A runtime folder of this run's own: the single-copy lock would otherwise
# be shared with every other run of this test on the machine as this user.
mkdir -p "$HOME_DIR" "$OUT" "$HOME_DIR/run"
chmod 700 "$HOME_DIR/run"
cat >"$HOME_DIR/.xscreensaver" <<'SETTINGS'
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
programs:	HACKS/tovik --root \n
SETTINGS
sed -i "s|HACKS|$WORK/hacks|" "$HOME_DIR/.xscreensaver"
cp "$XAUTHORITY" "$WORK/xauth"
chown -R "$USER_NAME" "$HOME_DIR" "$OUT" "$WORK/xauth"
STATE_FILE="$OUT/state"

as_user() {
    setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --clear-groups \
        env -i PATH="$WORK/hacks:/usr/bin:/bin" DISPLAY="$DISPLAY" XAUTHORITY="$WORK/xauth" \
        HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_RUNTIME_DIR="$HOME_DIR/run" \
        TOVIK_STATE_FILE="$STATE_FILE" TOVIK_OBJECT_REPORT=1 "$@"
}

# This run's Tovik processes (the user's, started by this run's daemon or
# dialog, whose environment they inherit: another run of this test beside
# this one has the same user): their ids, and those whose command line has
# the given word.
savers() {
    local pid
    for pid in $(pgrep -u "$USER_NAME" -x tovik || true); do
        [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ] && continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "TOVIK_STATE_FILE=$STATE_FILE" ||
            continue
        if [ -z "${1:-}" ] || tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qw -- "$1"; then
            echo "$pid"
        fi
    done
}

wait_saver() {
    local i
    for i in $(seq 1000); do
        SAVER_PID=$(savers "${1:-}" | awk "NR == 1")
        [ -n "$SAVER_PID" ] && return 0
        sleep 0.02
    done
    fail "no Tovik started: $(cat "$OUT"/*.log)"
}

wait_gone() {
    local i
    for i in $(seq 500); do
        [ -z "$(savers)" ] && return 0
        sleep 0.02
    done
    fail "Tovik did not end: $(savers)"
}

# The verdict that closes the report at the end of a run: nothing alive, no
# broken rule.
expect_clean_end() {
    grep -q "tovik: nothing left behind" "$1" ||
        fail "Tovik left objects alive, broke the platform's rules or did not end cleanly: $(cat "$1")"
}

# Starts the daemon on DISPLAY, its log in the file given, and waits until
# it answers.
start_daemon() {
    as_user xscreensaver --no-splash --verbose >"$1" 2>&1 &
    daemon=$!
    for i in $(seq 500); do
        as_user xscreensaver-command -time >/dev/null 2>&1 && return 0
        kill -0 $daemon 2>/dev/null || fail "the daemon ended: $(cat "$1")"
        sleep 0.02
    done
}

start_daemon "$OUT/daemon.log"

# Activation: the daemon starts the programs line in its own window.
as_user xscreensaver-command -activate >/dev/null
wait_saver
started=$SAVER_PID
[ "$(tr '\0' ' ' <"/proc/$started/cmdline")" = "$WORK/hacks/tovik --root " ] ||
    fail "the daemon ran \"$(tr '\0' ' ' <"/proc/$started/cmdline")\""
window=$(tr '\0' '\n' <"/proc/$started/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$window" ] || fail "the daemon named no window"
wait_presents 10
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }
    /Width:/ { print "ww=" $2 } /Height:/ { print "wh=" $2 }')"
read -r x y w h frame presents first <"$STATE_FILE"
[ "$x" -eq $(((ww - BLOCK) / 2)) ] && [ "$y" -eq $(((wh - BLOCK) / 2)) ] ||
    fail "the sprite stands at $x,$y: the saver's screen is not the daemon's ${ww}x${wh} window"
screenshot "$WORK/active.png"
[ "$(pixel_at "$WORK/active.png" $((wx + x + w / 2)) $((wy + y + h / 2)))" = 30C060 ] ||
    fail "no sprite in the daemon's window $window"
rest=$(max_value "$WORK/active.png" -crop "${ww}x${wh}+${wx}+${wy}" +repage -fill black \
    -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
[ "$rest" = 0 ] || fail "the daemon's window is not black around the sprite"
echo "ok: activation runs \"$WORK/hacks/tovik --root\" in the daemon's ${ww}x${wh} window $window"

# Deactivation: the daemon ends it; it goes cleanly.
as_user xscreensaver-command -deactivate >/dev/null
wait_gone
expect_clean_end "$OUT/daemon.log"
echo "ok: deactivation ends it with nothing left alive"

# The settings dialog previews the selected saver in a small window of its
# own: a miniature of the full screen.
rm -f "$STATE_FILE"
as_user xscreensaver-settings >"$OUT/dialog.log" 2>&1 &
dialog=$!
# The dialog may end a preview it has just started and start another as its
# window settles: the one that has shown 10 frames is the preview.
for i in $(seq 1000); do
    SAVER_PID=$(savers --window-id | tail -n 1)
    if [ -n "$SAVER_PID" ] && [ -f "$STATE_FILE" ] && [ "$(awk '{ print $6 }' "$STATE_FILE")" -ge 10 ]; then
        break
    fi
    SAVER_PID=""
    sleep 0.02
done
[ -n "$SAVER_PID" ] || fail "the dialog showed no preview of Tovik: $(cat "$OUT/dialog.log")"
window=$(tr '\0' ' ' <"/proc/$SAVER_PID/cmdline" | sed -n 's/.*--window-id \([^ ]*\).*/\1/p')
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }
    /Width:/ { print "ww=" $2 } /Height:/ { print "wh=" $2 }')"
display_w=${SCREEN_SIZE%x*}
k=$(((display_w + ww / 2) / ww))
[ "$k" -ge 2 ] || fail "the dialog's preview is ${ww}x${wh}, no small window"
read -r x y w h frame presents first <"$STATE_FILE"
[ "$x" -eq $(((ww * k - BLOCK) / 2)) ] && [ "$y" -eq $(((wh * k - BLOCK) / 2)) ] ||
    fail "the sprite stands at $x,$y: the preview's screen is not its ${ww}x${wh} window $k times over"
screenshot "$WORK/preview.png"
convert "$WORK/preview.png" -crop "${ww}x${wh}+${wx}+${wy}" +repage -fill black +opaque "#30c060" \
    -trim -format "%w %h\n" info: >"$WORK/box"
read -r bw bh <"$WORK/box"
small=$((BLOCK / k))
[ $((bw - small)) -ge -1 ] && [ $((bw - small)) -le 1 ] && [ $((bh - small)) -ge -1 ] && [ $((bh - small)) -le 1 ] ||
    fail "the ${BLOCK}-pixel sprite shows ${bw}x${bh} in the ${ww}x${wh} preview, not about ${small}x${small}"
kill -TERM "$SAVER_PID"
wait_gone
expect_clean_end "$OUT/dialog.log"
echo "ok: the dialog's ${ww}x${wh} preview shows the ${BLOCK}-pixel sprite ${bw}x${bh}, a miniature at 1/$k"
kill "$dialog" 2>/dev/null || true
wait "$dialog" 2>/dev/null || true
as_user xscreensaver-command -exit >/dev/null 2>&1 || true
wait "$daemon" 2>/dev/null || true

# An X server with two screens: the daemon starts one "tovik --root" per
# screen, each in its own window; both run and draw, and the daemon paints
# no "crashed" notice on either.
start_x_server TWO_SCREENS 80 "$WORK/xvfb2.log" -screen 0 640x480x24 -screen 1 640x480x24
DISPLAY=$TWO_SCREENS
rm -f "$STATE_FILE"
start_daemon "$OUT/daemon2.log"
as_user xscreensaver-command -activate >/dev/null
for i in $(seq 500); do
    [ "$(savers | wc -l)" -ge 2 ] && break
    sleep 0.02
done
[ "$(savers | wc -l)" -ge 2 ] || fail "the daemon runs $(savers | wc -l) copies of Tovik on two screens: $(cat "$OUT/daemon2.log")"
# Each screen shows the sprite (a daemon may replace a hack it has just
# started as its windows settle: the screens are what counts).
for screen in 0 1; do
    for i in $(seq 50); do
        xwd -display "$DISPLAY.$screen" -root -silent | convert xwd:- "png:$WORK/screen$screen.png"
        [ "$(max_value "$WORK/screen$screen.png" -fill black +opaque "#30c060")" != 0 ] && break
        sleep 0.1
    done
    [ "$(max_value "$WORK/screen$screen.png" -fill black +opaque "#30c060")" != 0 ] ||
        fail "screen $screen shows no sprite: $(cat "$OUT/daemon2.log")"
done
# No copy was refused, none ended by itself, and the daemon saw no crash.
if grep -iE "another copy|crashed|exited with status [1-9]" "$OUT/daemon2.log" >/dev/null; then
    fail "a copy of Tovik did not run on its screen: $(grep -iE "another copy|crashed|status [1-9]" "$OUT/daemon2.log")"
fi
as_user xscreensaver-command -deactivate >/dev/null
wait_gone
echo "ok: two X screens each run a copy of Tovik, and both draw"
as_user xscreensaver-command -exit >/dev/null 2>&1 || true
wait "$daemon" 2>/dev/null || true
kill "$TWO_SCREENS_PID" 2>/dev/null || true
