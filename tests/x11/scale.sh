# A display more than twice 1920 pixels wide: each pixel of the saver's
# screen is shown as N x N of the display's, nearest neighbour, N = the
# display's width / 1920 unless --scale says otherwise; --scale 1 turns it
# off. The saver's screen is the display divided by N.
SCREEN_SIZE=${SCREEN_SIZE:-3840x1080}
source "$(dirname "$0")/lib.sh"

make_home "$WORK/home" block=30c060
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
# Each case: the words | N.
while IFS='|' read -r words n; do
    # shellcheck disable=SC2086
    SAVER_EXE="$WORK/home/tovik" start_saver $words
    wait_presents 10
    read -r x y w h frame presents first <"$WORK/state"
    # Centred on a screen of the display's size over N.
    [ "$x" -eq $(((screen_w / n - BLOCK) / 2)) ] && [ "$y" -eq $(((screen_h / n - BLOCK) / 2)) ] ||
        fail "$words: the sprite stands at $x,$y: the saver's screen is not ${screen_w}x${screen_h} / $n"
    screenshot "$WORK/shot.png"
    # The sprite, and nothing else, in its colour only: N times its size
    # at N times its place, its edges sharp.
    convert "$WORK/shot.png" -fill black +opaque "#30c060" -trim -format "%w %h %X %Y\n" info: >"$WORK/box"
    read -r bw bh bx by <"$WORK/box"
    [ "$bw $bh ${bx#+} ${by#+}" = "$((BLOCK * n)) $((BLOCK * n)) $((x * n)) $((y * n))" ] ||
        fail "$words: the sprite shows ${bw}x${bh}${bx}${by}, expected $((BLOCK * n))x$((BLOCK * n))+$((x * n))+$((y * n))"
    other=$(max_value "$WORK/shot.png" -fill black -draw \
        "rectangle $((x * n)),$((y * n)) $(((x + w) * n - 1)),$(((y + h) * n - 1))")
    [ "$other" = 0 ] || fail "$words: pixels other than the sprite's are not black"
    kill -TERM "$SAVER_PID"
    expect_exit 0
    echo "ok: $words: the ${BLOCK}-pixel sprite shows $((BLOCK * n)) pixels wide on ${screen_w}x${screen_h}"
done <<'CASES'
/s|2
--scale 1 /s|1
--scale=3 /s|3
--scale auto /s|2
CASES
