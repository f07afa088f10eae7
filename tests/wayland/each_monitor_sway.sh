# Under sway headless with two outputs of different sizes and Monitors=each
# in the user's tovik.ini: a sprite moves on each output, the two on their
# own (another place on each), and one key ends both, the first saver with
# exit code 0 and nothing left behind, no copy left running.
source "$(dirname "$0")/lib.sh"
need grim wtype convert compare pgrep
start_sway
swaymsg create_output >/dev/null
swaymsg output HEADLESS-1 pos 0 0 >/dev/null
swaymsg output HEADLESS-2 mode 800x600 pos 640 0 >/dev/null
BLOCK=40 STEP=6 make_test_home block=ff0000
mkdir -p "$XDG_CONFIG_HOME/tovik"
printf '[Tovik]\r\nCurrent=block\r\nMonitors=each\r\n' >"$XDG_CONFIG_HOME/tovik/tovik.ini"

start_saver /s
wait_presents 10
sleep 1
each_moves_its_own_sprite grim 640x480+0+0 800x600+640+0
echo "ok: a sprite moves on each output, each on its own"

wtype -s 500 -k space
expect_exit 0
sleep 0.2
! pgrep -f "$WORK/home/tovik" >/dev/null || fail "a copy runs on: $(pgrep -af "$WORK/home/tovik")"
echo "ok: one key ends both"
