# tovik-gnome-idle under a GNOME compositor: mutter 43, headless, on a
# session bus of the test's own, with session_helper.py for a user's keys
# (mutter's remote desktop) and gnome-session's inhibitors. The saver (the
# build's, with its observers, through a wrapper that numbers its runs)
# starts after each idle period and ends at a key; an application holding
# idleness off keeps it away until it lets go; GNOME's own blanking ends a
# running saver and keeps it away; the watcher's end ends a running saver;
# --autostart writes the login entry; without GNOME on the bus it says so;
# tovik --background, with no layer-shell in mutter, says so too.
#
# Usage: bash idle_start.sh OBSERVED_EXE BUILD_DIR
set -euo pipefail
TOVIK=${1:?the tovik-observed executable}
BUILD=${2:?the build folder}
STARTER=$BUILD/tovik-gnome-idle
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in mutter dbus-run-session gdbus; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || { echo "SKIP: no python3-gi"; exit 77; }

# A session bus of the test's own, and nothing of the desktop it may have
# been started from.
if [ -z "${TOVIK_GNOME_INNER:-}" ]; then
    export TOVIK_GNOME_INNER=1
    exec env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
        dbus-run-session -- bash "$0" "$@"
fi

WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
MUTTER_PID="" HELPER_PID="" WATCHER_PID=""
cleanup() {
    # The watcher ends a saver it runs; mutter ends at SIGKILL alone.
    for pid in $WATCHER_PID $HELPER_PID; do kill "$pid" 2>/dev/null || true; done
    [ -z "$WATCHER_PID" ] || wait "$WATCHER_PID" 2>/dev/null || true
    for pid in $(cat "$WORK"/pid.* "$WORK"/wrapper.* 2>/dev/null) $MUTTER_PID; do kill -9 "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$WORK/watcher.err" ] && sed 's/^/  watcher: /' "$WORK/watcher.err" >&2
    exit 1
}

# wait_for WHAT SECONDS COMMAND...: until COMMAND succeeds.
wait_for() {
    local what=$1 tries=$(($2 * 50))
    shift 2
    until "$@"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "$what"
        sleep 0.02
    done
}

# Without GNOME on the bus: one line naming the monitor, exit code 2.
code=0
"$STARTER" --saver "$TOVIK" 2>"$WORK/alone.err" || code=$?
[ $code -eq 2 ] || fail "without GNOME: exit code $code, expected 2"
grep -q "org.gnome.Mutter.IdleMonitor" "$WORK/alone.err" ||
    fail "without GNOME: the line does not name the idle monitor: $(cat "$WORK/alone.err")"
echo "ok: without GNOME on the bus: $(cat "$WORK/alone.err")"

# --autostart: the login entry, which repeats the options given, read back
# as GNOME reads it (a key file's string, then the Exec key's quoting and
# field codes), for a saver whose path holds what both escape.
weird="$WORK/a b\$c\"d\\e%f'g\`h"
"$STARTER" --autostart --after 90 --saver "$weird" >"$WORK/autostart.out"
entry=$XDG_CONFIG_HOME/autostart/tovik-gnome-idle.desktop
[ -f "$entry" ] || fail "--autostart wrote no $entry: $(cat "$WORK/autostart.out")"
/usr/bin/python3 - "$entry" >"$WORK/argv" <<'EOF'
import sys
from gi.repository import GLib
entry = GLib.KeyFile()
entry.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
_, argv = GLib.shell_parse_argv(entry.get_string("Desktop Entry", "Exec"))
print("\n".join(word.replace("%%", "%") for word in argv))
EOF
printf '%s\n' "$(readlink -f "$STARTER")" --after 90 --saver "$weird" >"$WORK/argv.wanted"
cmp -s "$WORK/argv" "$WORK/argv.wanted" ||
    fail "--autostart: the entry runs $(tr '\n' ' ' <"$WORK/argv"), not $(tr '\n' ' ' <"$WORK/argv.wanted")"
grep -qx "OnlyShowIn=GNOME;" "$entry" || fail "--autostart: the entry is not GNOME's alone"
grep -qF "$entry" "$WORK/autostart.out" || fail "--autostart does not say where it wrote"
echo "ok: --autostart writes $(basename "$entry"), which runs the watcher with the options given"

WAYLAND_DISPLAY=tovik-gnome-test
export WAYLAND_DISPLAY
mutter --headless --wayland --no-x11 --virtual-monitor 640x480 \
    --wayland-display "$WAYLAND_DISPLAY" >"$WORK/mutter.log" 2>&1 &
MUTTER_PID=$!
monitor_answers() {
    kill -0 "$MUTTER_PID" 2>/dev/null || fail "mutter ended: $(tail -5 "$WORK/mutter.log")"
    gdbus call --session --dest org.gnome.Mutter.IdleMonitor \
        --object-path /org/gnome/Mutter/IdleMonitor/Core \
        --method org.gnome.Mutter.IdleMonitor.GetIdletime >/dev/null 2>&1 &&
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]
}
wait_for "mutter did not start within 20 s: $(tail -5 "$WORK/mutter.log")" 20 monitor_answers

# mutter offers no layer-shell: a background says so in one line, exit code 2.
code=0
"$TOVIK" --background 2>"$WORK/background.err" || code=$?
[ $code -eq 2 ] || fail "--background on mutter: exit code $code, expected 2"
[ "$(wc -l <"$WORK/background.err")" -eq 1 ] && grep -q zwlr_layer_shell_v1 "$WORK/background.err" ||
    fail "--background on mutter: not one line naming the layer-shell: $(cat "$WORK/background.err")"
echo "ok: --background on mutter: $(cat "$WORK/background.err")"

mkfifo "$WORK/helper.in"
/usr/bin/python3 "$HERE/session_helper.py" <"$WORK/helper.in" >"$WORK/helper.out" 2>&1 &
HELPER_PID=$!
exec {HELPER_IN}>"$WORK/helper.in"
SAID=1
helper_ready() { [ "$(grep -c '^ready$' "$WORK/helper.out")" -ge "$SAID" ]; }
wait_for "the session helper did not start: $(cat "$WORK/helper.out")" 10 helper_ready
helper_says() {
    echo "$*" >&"$HELPER_IN"
    SAID=$((SAID + 1))
    wait_for "the session helper did not do \"$*\": $(cat "$WORK/helper.out")" 10 helper_ready
}

# The saver as the watcher runs it: a wrapper script that runs the build's
# saver, with its observers, as a child of its own (not by exec: the child
# must end with the wrapper), each run numbered N with the saver's state,
# pid and stderr in WORK/state.N, pid.N and saver.N.err, and the wrapper's
# pid in wrapper.N.
cat >"$WORK/saver" <<EOF
#!/bin/bash
n=\$((\$(cat "$WORK/runs" 2>/dev/null || echo 0) + 1))
echo \$n >"$WORK/runs"
echo \$\$ >"$WORK/wrapper.\$n"
TOVIK_STATE_FILE="$WORK/state.\$n" TOVIK_OBJECT_REPORT=1 \\
    bash -c 'echo \$\$ >"\$0"; exec "\$@"' "$WORK/pid.\$n" "$TOVIK" "\$@" 2>"$WORK/saver.\$n.err"
exit \$?
EOF
chmod +x "$WORK/saver"
runs() { cat "$WORK/runs" 2>/dev/null || echo 0; }

"$STARTER" --after 1 --saver "$WORK/saver" 2>"$WORK/watcher.err" &
WATCHER_PID=$!

# Run N is on the screen: it has shown frames.
draws() {
    [ "$(runs)" -ge "$1" ] || return 1
    local presents
    presents=$(awk '{print $6}' "$WORK/state.$1" 2>/dev/null || echo 0)
    [ "${presents:-0}" -ge 5 ]
}
# Run N ended, the saver and its wrapper, with nothing left behind.
ended() {
    ! kill -0 "$(cat "$WORK/pid.$1")" 2>/dev/null &&
        ! kill -0 "$(cat "$WORK/wrapper.$1")" 2>/dev/null
}
expect_ended() {
    wait_for "run $1 of the saver did not end within 5 s" 5 ended "$1"
    grep -qx "tovik: nothing left behind" "$WORK/saver.$1.err" ||
        fail "run $1 left something behind: $(cat "$WORK/saver.$1.err")"
}

wait_for "the saver did not start after a second of idleness" 10 draws 1
echo "ok: after a second of idleness the saver runs on mutter"
helper_says key 57
expect_ended 1
echo "ok: a key ends it"
wait_for "the saver did not start again after the next second of idleness" 10 draws 2
[ "$(runs)" -eq 2 ] || fail "$(runs) runs of the saver, expected 2"
helper_says key 57
expect_ended 2
echo "ok: the next idle period starts it again, and a key ends it"

# Idleness held off: a key, then three times the idle time with no saver;
# when the application lets go, the saver comes at once.
wait_for "the saver did not start a third time" 10 draws 3
helper_says inhibit
helper_says key 57
expect_ended 3
sleep 3
[ "$(runs)" -eq 3 ] || fail "the saver started while idleness was held off"
echo "ok: while an application holds idleness off, no saver"
helper_says uninhibit
wait_for "the saver did not start when the application let go" 5 draws 4
echo "ok: when it lets go, the saver starts"

# GNOME Shell blanking the screen over the saver ends it, and no saver
# comes while it is blanked; once the user is back, the next idle period
# starts one.
helper_says shield on
expect_ended 4
helper_says key 57
sleep 3
[ "$(runs)" -eq 4 ] || fail "the saver started under GNOME's own blanking"
echo "ok: GNOME's own blanking ends the saver, and none comes under it"
helper_says shield off
helper_says key 57
wait_for "the saver did not start after GNOME's blanking" 10 draws 5
echo "ok: after it, the next idle period starts the saver"

# The watcher told to end ends the saver it runs, and ends with code 0.
kill -TERM "$WATCHER_PID"
code=0
wait "$WATCHER_PID" || code=$?
WATCHER_PID=""
[ $code -eq 0 ] || fail "the watcher ended with exit code $code at SIGTERM"
expect_ended 5
echo "ok: SIGTERM ends the watcher and the saver it runs"
[ ! -s "$WORK/watcher.err" ] || fail "the watcher said: $(cat "$WORK/watcher.err")"
