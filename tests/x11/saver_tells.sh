# A saver with nothing to show stays black and silent on the screen, but says
# once on standard error which file it looked for, in which folders, and
# which command tells more. Its standard error may be a pipe nobody reads.
source "$(dirname "$0")/lib.sh"

make_home "$WORK/home" green=00ff00
HOME_TOVIK="$WORK/home/tovik"
printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|4\r\nItems=2\r\n01=grene.bmp\r\n02=grene.bmp\r\n' \
    >"$WORK/home/Tovik/typo.seq"
# Frames that are there but no bitmap: a GIF, and a bitmap cut short, which
# the saver turns away before decoding; and a bitmap of two planes, whose
# decoder says why, followed by the one cut short, which must not be given
# the decoder's reason for the frame before it.
convert -size 40x40 xc:red "$WORK/home/Tovik/anim.gif"
head -c 300 "$WORK/home/Tovik/green.bmp" >"$WORK/home/Tovik/cut.bmp"
cp "$WORK/home/Tovik/green.bmp" "$WORK/home/Tovik/planes.bmp"
printf '\002' | dd of="$WORK/home/Tovik/planes.bmp" bs=1 seek=26 conv=notrunc status=none
for frame in anim.gif cut.bmp; do
    printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|4\r\nItems=1\r\n01=%s\r\n' \
        "$frame" >"$WORK/home/Tovik/${frame%.*}.seq"
done
printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|4\r\nItems=2\r\n01=planes.bmp\r\n02=cut.bmp\r\n' \
    >"$WORK/home/Tovik/planes.seq"
USER_DIR="$XDG_CONFIG_HOME/tovik"

while IFS='|' read -r ini words said; do
    printf '[Tovik]\r\nCurrent=%s\r\n' "$ini" >"$WORK/home/tovik.ini"
    # shellcheck disable=SC2086
    SAVER_EXE="$HOME_TOVIK" start_saver /s $words
    # The line comes once the window is open and the effect loads; the
    # effect is loaded again and again as the sprite wanders off, and the
    # line is said once all the same.
    for i in $(seq 500); do
        grep -q "^tovik: " "$WORK/saver.err" 2>/dev/null && break
        kill -0 "$SAVER_PID" 2>/dev/null || fail "$ini $words: the saver ended by itself"
        sleep 0.02
    done
    sleep 1
    screenshot "$WORK/shot.png"
    [ "$(max_value "$WORK/shot.png")" = 0 ] || fail "$ini $words: the screen is not all black"
    xdotool key space
    expect_exit 0
    grep -v "^tovik: live objects\|^tovik: nothing left behind" "$WORK/saver.err" >"$WORK/said" || true
    # Lines said for several files are written with @NL@ between them.
    wanted="tovik: ${said//@NL@/$'\n'tovik: }"
    wanted="${wanted//@USER@/$USER_DIR}"
    wanted="${wanted//@HOME@/$WORK/home}"
    lines=$(printf '%s\n' "$wanted" | wc -l)
    [ "$(wc -l <"$WORK/said")" -eq "$lines" ] || fail "$ini $words: expected $lines line(s), got: $(cat "$WORK/said")"
    [ "$(cat "$WORK/said")" = "$wanted" ] || fail "$ini $words: said \"$(cat "$WORK/said")\", expected \"$wanted\""
    echo "ok: $(cat "$WORK/said")"
done <<'CASES'
wlak||Current=wlak in @HOME@/tovik.ini names Tovik/wlak.seq, which is in neither @USER@ nor @HOME@; tovik-check says more
green|--sequence nosuch|--sequence nosuch names Tovik/nosuch.seq, which is in neither @USER@ nor @HOME@; tovik-check --sequence nosuch says more
typo||Tovik/grene.bmp is in neither @USER@ nor @HOME@; tovik-check says more
anim||Tovik/anim.gif cannot be read as a frame: it is no BMP or PNG file the saver can show; tovik-check says more
cut||Tovik/cut.bmp cannot be read as a frame: it is no BMP or PNG file the saver can show; tovik-check says more
planes||Tovik/planes.bmp cannot be read as a frame: biPlanes is 2, not 1; tovik-check says more@NL@Tovik/cut.bmp cannot be read as a frame: it is no BMP or PNG file the saver can show; tovik-check says more
CASES

# Standard error a pipe whose reader is gone: the line cannot be written, and
# the saver runs on (it is not killed by SIGPIPE) until a key ends it. The
# sequence shows one frame and misses another, so that there is something to
# wait for on the screen before the key.
printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|0\r\nItems=2\r\n01=green.bmp\r\n02=grene.bmp\r\n' \
    >"$WORK/home/Tovik/half.seq"
printf '[Tovik]\r\nCurrent=half\r\n' >"$WORK/home/tovik.ini"
rm -f "$WORK/rc" "$WORK/state"
{ TOVIK_STATE_FILE="$WORK/state" "$HOME_TOVIK" /s 2>&1 >/dev/null; echo $? >"$WORK/rc"; } | true &
for i in $(seq 500); do
    [ -s "$WORK/state" ] && [ "$(awk '{print $6}' "$WORK/state")" -ge 3 ] && break
    [ ! -e "$WORK/rc" ] || fail "the saver ended by itself with $(cat "$WORK/rc") when its standard error was a closed pipe"
    sleep 0.02
done
[ -s "$WORK/state" ] || fail "the saver with a closed pipe for standard error showed nothing within 10 s"
xdotool key space
for i in $(seq 250); do [ -s "$WORK/rc" ] && break; sleep 0.02; done
[ "$(cat "$WORK/rc" 2>/dev/null)" = 0 ] || fail "the saver with a closed pipe for standard error ended with $(cat "$WORK/rc" 2>/dev/null)"
echo "ok: a closed pipe for standard error does not end the saver"
