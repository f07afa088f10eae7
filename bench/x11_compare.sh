#!/usr/bin/env bash
# The saver and the minimal SDL2 reference program (bench/reference/) side by
# side on the same Xvfb screen, taking turns: the processor share of each and
# of the X server while it runs, at 1920x1080 and 3840x2160, with the bundled
# demo (Speed 30, sprites up to 200 pixels, against a 200-pixel reference
# sprite) and with one effect of 39 frames of 512x512 (against a 512-pixel
# one). The saver runs with --scale 1 so that both draw the same pixels (its
# automatic scaling doubles the pixels at 3840 wide, which the reference does
# not). Figures only: it asserts nothing.
#
# Usage: bench/x11_compare.sh BUILD_DIR [ROUNDS] [SECONDS]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-3}
SECONDS_EACH=${3:-10}
TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The user's folder of a saver run: the demo, or one effect of 39 frames of
# 512x512 with a black margin of three steps.
mkdir -p "$WORK/demo/tovik" "$WORK/big/tovik/Tovik"
{
    printf '[Tovik]\r\nCurrent=big\r\n' >"$WORK/big/tovik/tovik.ini"
    printf '[Index]\r\nSpeed=30\r\nItems=1\r\n01=Big\r\n\r\n[Big]\r\nEffect=Spin|2|4\r\nItems=39\r\n'
    for i in $(seq -w 1 39); do
        printf '%s=f%s.bmp\r\n' "$i" "$i"
        convert -size 512x512 xc:black -fill "rgb($((10#$i * 6)),128,$((255 - 10#$i * 6)))" \
            -draw 'rectangle 12,12 499,499' -type truecolor "BMP3:$WORK/big/tovik/Tovik/f$i.bmp"
    done
} >"$WORK/big/tovik/Tovik/big.seq"

# measure DISPLAY_PID COMMAND...: the program's and the server's shares of
# one core over SECONDS_EACH, after a second to settle, as "program server".
measure() {
    local server=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1
    local p0 s0 p1 s1
    p0=$(cpu_ticks "$pid")
    s0=$(cpu_ticks "$server")
    sleep "$SECONDS_EACH"
    p1=$(cpu_ticks "$pid")
    s1=$(cpu_ticks "$server")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t="$TICKS" -v d="$SECONDS_EACH" \
        'BEGIN { printf "%.2f %.2f\n", 100 * p / t / d, 100 * s / t / d }'
}

printf '%-10s %-12s %9s %9s %9s %9s %9s %9s %7s\n' screen effect saver X total \
    reference X total ratio
for screen in 1920x1080 3840x2160; do
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    server=$!
    sleep 1
    export DISPLAY=$display
    for effect in demo big; do
        side=200
        [ $effect = big ] && side=512
        : >"$WORK/saver" && : >"$WORK/reference"
        for round in $(seq "$ROUNDS"); do
            XDG_CONFIG_HOME="$WORK/$effect" HOME="$WORK/$effect" XDG_RUNTIME_DIR="$WORK" \
                measure "$server" "$BUILD/tovik" /s --scale 1 >>"$WORK/saver"
            measure "$server" "$BUILD/tovik-sdl-reference" "$side" 30 >>"$WORK/reference"
        done
        median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
        sp=$(awk '{print $1}' "$WORK/saver" | median)
        sx=$(awk '{print $2}' "$WORK/saver" | median)
        rp=$(awk '{print $1}' "$WORK/reference" | median)
        rx=$(awk '{print $2}' "$WORK/reference" | median)
        awk -v screen="$screen" -v effect="$effect" -v sp="$sp" -v sx="$sx" -v rp="$rp" -v rx="$rx" \
            'BEGIN { st = sp + sx; rt = rp + rx;
                     printf "%-10s %-12s %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%% %7.2f\n",
                            screen, effect, sp, sx, st, rp, rx, rt, (rt > 0 ? st / rt : 0) }'
    done
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
done
