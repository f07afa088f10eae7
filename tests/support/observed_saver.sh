# Sourced by the real-screen test libraries (tests/x11/lib.sh,
# tests/wayland/lib.sh), which define fail, WORK and TOVIK (the observed
# saver) and keep the pid of the saver under test in SAVER_PID: starting the
# saver with its observers, waiting for its frames and its end, a home of
# still squares, and reading pixels of a screenshot.

# Starts the saver (SAVER_EXE, or the one under test) in the background with
# its observers on; extra words go on its command line. Its report of what
# it left behind comes only from the clean end, which a close signal's
# 50 ms may not leave it on a loaded machine (a sanitised build at a large
# screen takes 30-60 ms): it is given 2 s unless CLOSE_GRACE_MS says
# otherwise (empty: the shipped grace, for the tests that measure it).
start_saver() {
    rm -f "$WORK/state" "$WORK/saver.err"
    TOVIK_STATE_FILE="$WORK/state" TOVIK_OBJECT_REPORT=1 \
        TOVIK_CLOSE_GRACE_MS="${CLOSE_GRACE_MS-2000}" "${SAVER_EXE:-$TOVIK}" "$@" \
        2>"$WORK/saver.err" &
    SAVER_PID=$!
}

# Waits until the saver has presented at least N frames (by the state file
# STATE_FILE, or the one start_saver gives it). Tests that look at the screen
# wait for 10: the first few may show the window's background alone, painted
# again when the window was first exposed.
wait_presents() {
    local wanted=$1 tries=0
    while :; do
        if [ -f "${STATE_FILE:-$WORK/state}" ]; then
            local presents
            presents=$(awk '{print $6}' "${STATE_FILE:-$WORK/state}" 2>/dev/null || echo 0)
            [ "${presents:-0}" -ge "$wanted" ] && return 0
        fi
        kill -0 "$SAVER_PID" 2>/dev/null || fail "the saver ended before showing $wanted frames"
        tries=$((tries + 1))
        [ $tries -gt 1000 ] && fail "no $wanted frames on the screen within 10 s"
        sleep 0.01
    done
}

# Waits for the saver to end; fails unless its exit code is the one given.
expect_exit() {
    local wanted=$1
    expect_exit_within "the saver" 5 "$wanted"
    if [ "$wanted" -eq 0 ]; then
        # The report's last line is its verdict.
        grep -qx "tovik: nothing left behind" "$WORK/saver.err" ||
            fail "objects were left alive or the platform's rules were broken"
    fi
}

# The largest channel value in the image (0: all black).
max_value() {
    convert "$@" -format "%[max]" info:
}

# The colour of one pixel of an image, as RRGGBB.
pixel_at() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format "%[hex:u.p{0,0}]" info:
}

# Makes an installation of the saver in DIR: the program, and for each
# NAME=RRGGBB a sequence NAME.seq showing one still square of that colour,
# BLOCK pixels wide, that moves STEP pixels a pass (0: it stands in the
# middle). tovik.ini names the first.
BLOCK=${BLOCK:-120}
STEP=${STEP:-0}
make_home() {
    local dir=$1 first="" square name
    shift
    mkdir -p "$dir/Tovik"
    cp "$TOVIK" "$dir/tovik"
    for square in "$@"; do
        name=${square%%=*}
        [ -n "$first" ] || first=$name
        convert -size "${BLOCK}x${BLOCK}" "xc:#${square#*=}" -type TrueColor "BMP3:$dir/Tovik/$name.bmp"
        printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Still|2|%s\r\nItems=1\r\n01=%s.bmp\r\n' \
            "$STEP" "$name" >"$dir/Tovik/$name.seq"
    done
    printf '[Tovik]\r\nCurrent=%s\r\n' "$first" >"$dir/tovik.ini"
}


# A sprite on every monitor, each its own: two pictures half a second apart
# (SHOOT FILE takes one of the whole layout), and in each monitor LEFT and
# RIGHT (WxH+X+Y, RIGHT as large as LEFT or larger) a red sprite shows and
# moves (its trail grows: the frames of make_home have no black margin),
# and LEFT's picture is not the same part of RIGHT's. A sprite may be off
# its screen, between two effects, at the moment of a picture: each check
# is given up to eight pairs of pictures to hold.
each_moves_its_own_sprite() {
    local shoot=$1 left=$2 right=$3 monitor n attempt shown moved apart=""
    local -A seen=()
    for attempt in $(seq 8); do
        "$shoot" "$WORK/one.png"
        sleep 0.5
        "$shoot" "$WORK/two.png"
        n=0
        for monitor in "$left" "$right"; do
            n=$((n + 1))
            convert "$WORK/one.png" -crop "$monitor" +repage "$WORK/first$n.png"
            convert "$WORK/two.png" -crop "$monitor" +repage "$WORK/second$n.png"
            shown=$(convert "$WORK/first$n.png" -fill black +opaque '#FF0000' -format '%[max]' info:)
            moved=$(compare -metric AE "$WORK/first$n.png" "$WORK/second$n.png" null: 2>&1 || true)
            if [ "$shown" = 0 ]; then
                seen[$monitor]=${seen[$monitor]:-"no sprite"}
            elif [ "$moved" = 0 ]; then
                [ "${seen[$monitor]:-}" = ok ] || seen[$monitor]="the sprite does not move"
            else
                seen[$monitor]=ok
            fi
        done
        convert "$WORK/two.png" -crop "${left%%+*}+${right#*+}" +repage "$WORK/second3.png"
        [ "$(compare -metric AE "$WORK/second1.png" "$WORK/second3.png" null: 2>&1 || true)" != 0 ] && apart=yes
        [ "${seen[$left]:-}" = ok ] && [ "${seen[$right]:-}" = ok ] && [ -n "$apart" ] && return 0
    done
    for monitor in "$left" "$right"; do
        [ "${seen[$monitor]:-}" = ok ] || fail "monitor $monitor: ${seen[$monitor]:-no sprite}"
    done
    fail "the two sprites go the same way"
}
