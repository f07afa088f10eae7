# Plasma's idle route: under KWin (kwin_wayland --virtual), swayidle starts
# the saver when the seat has been idle for its timeout, through the idle
# protocol KWin offers it; a key (KDE's fake input) ends it; after the next
# idle period swayidle starts it again.
source "$(dirname "$0")/lib.sh"
need swayidle
start_kwin
start_fake_input
make_test_home block=ffffff
start_swayidle 1

wait_idle_start 1
# swayidle binds both of KWin's idle protocols and asks for its timer on the
# one it prefers.
protocol=$(sed -n 's/.*-> \(ext_idle_notifier_v1\|org_kde_kwin_idle\)@[0-9]*\.get_idle_.*/\1/p' \
    "$WORK/swayidle.log" | head -1)
[ -n "$protocol" ] || fail "swayidle asked KWin for no idle timer"
echo "ok: started after the idle timeout (swayidle on KWin's $protocol)"
# A key sent before KWin gives the new saver the keyboard goes to whatever
# had it: each key waits for the saver's Nth keyboard enter (its stderr has
# the protocol, as swayidle runs with WAYLAND_DEBUG).
keyboard_entered() {
    local i
    for i in $(seq 500); do
        [ "$(grep -c 'wl_keyboard@[0-9]*\.enter(' "$WORK/saver.err" 2>/dev/null)" -ge "$1" ] && return 0
        sleep 0.02
    done
    fail "KWin did not give the saver started ($1) the keyboard within 10 s"
}
keyboard_entered 1
fake_input key 57 # space
saver_gone
echo "ok: a key ends it"
wait_idle_start 2
echo "ok: started again after the next idle period"
keyboard_entered 2
fake_input key 57
saver_gone
kill "$IDLE_PID"
