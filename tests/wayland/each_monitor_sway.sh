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

# Output GEOMETRY of FILE, cut out.
cut() {
    convert "$1" -crop "$2" +repage "$WORK/$3.png"
}
# How many pixels differ between two pictures of the same size.
differ() {
    compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 || true
}

start_saver /s
wait_presents 10
sleep 1
grim "$WORK/one.png"
sleep 0.5
grim "$WORK/two.png"
# The sprite leaves its trail (its frames have no black margin): each
# output shows red, and more of it or elsewhere half a second later.
n=0
for output in 640x480+0+0 800x600+640+0; do
    n=$((n + 1))
    cut "$WORK/one.png" $output "first$n"
    cut "$WORK/two.png" $output "second$n"
    [ "$(convert "$WORK/first$n.png" -fill black +opaque '#FF0000' -format '%[max]' info:)" != 0 ] ||
        fail "output $output: no sprite"
    [ "$(differ "first$n" "second$n")" != 0 ] || fail "output $output: the sprite does not move"
done
# The first saver's output beside the same part of the copy's.
cut "$WORK/two.png" 640x480+640+0 second3
[ "$(differ second1 second3)" != 0 ] || fail "the two sprites go the same way"
echo "ok: a sprite moves on each output, each on its own"

wtype -s 500 -k space
expect_exit 0
sleep 0.2
! pgrep -f "$WORK/home/tovik" >/dev/null || fail "a copy runs on: $(pgrep -af "$WORK/home/tovik")"
echo "ok: one key ends both"
