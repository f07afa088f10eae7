# Plasma's idle route: under KWin (kwin_wayland --virtual), swayidle starts
# the saver when the seat has been idle for its timeout, through the idle
# protocol KWin offers it; a key (KDE's fake input) ends it; after the next
# idle period swayidle starts it again.
source "$(dirname "$0")/lib.sh"
need swayidle
start_kwin
start_fake_input
make_test_home block=ffffff

# Each start leaves a line, and the saver's state file its frames.
cat >"$WORK/saver-command" <<COMMAND
#!/bin/sh
echo started >>"$WORK/starts"
exec env TOVIK_STATE_FILE="$WORK/state" "$SAVER_EXE" /s 2>>"$WORK/saver.err"
COMMAND
chmod 755 "$WORK/saver-command"
WAYLAND_DEBUG=1 swayidle -w timeout 1 "$WORK/saver-command" >"$WORK/swayidle.log" 2>&1 &
IDLE_PID=$!

# Waits until the saver was started N times and shows its frames.
wait_start() {
    local i
    for i in $(seq 1000); do
        if [ "$(cat "$WORK/starts" 2>/dev/null | grep -c started)" -ge "$1" ] &&
            pgrep -f "^$SAVER_EXE /s" >/dev/null && [ -s "$WORK/state" ]; then
            return 0
        fi
        kill -0 "$IDLE_PID" 2>/dev/null || fail "swayidle ended: $(tail -5 "$WORK/swayidle.log")"
        sleep 0.02
    done
    fail "swayidle did not start the saver ($1) within 20 s"
}
wait_gone() {
    local i
    for i in $(seq 250); do
        pgrep -f "^$SAVER_EXE /s" >/dev/null || return 0
        sleep 0.02
    done
    fail "a key did not end the saver that swayidle started"
}

wait_start 1
# swayidle binds both of KWin's idle protocols and asks for its timer on the
# one it prefers.
protocol=$(sed -n 's/.*-> \(ext_idle_notifier_v1\|org_kde_kwin_idle\)@[0-9]*\.get_idle_.*/\1/p' \
    "$WORK/swayidle.log" | head -1)
[ -n "$protocol" ] || fail "swayidle asked KWin for no idle timer"
echo "ok: started after the idle timeout (swayidle on KWin's $protocol)"
rm -f "$WORK/state"
fake_input key 57 # space
wait_gone
echo "ok: a key ends it"
wait_start 2
echo "ok: started again after the next idle period"
fake_input key 57
wait_gone
kill "$IDLE_PID"
