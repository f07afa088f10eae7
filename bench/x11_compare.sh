#!/usr/bin/env bash
# The saver and the minimal SDL2 reference program (bench/reference/) side by
# side on the same Xvfb screen, taking turns, at 1920x1080 and 3840x2160. The
# saver shows the bundled demo's planet (one 400x208 24-bit frame, Speed 30)
# and the reference program a sprite of that size every 30 ms; then both a
# 200x104 sprite of the reference's colour. The saver runs with
# --scale 1, so that both draw the same pixels, and at 3840x2160 also with
# its automatic scale (2x: four times the pixels). For each run: the
# processor share of the program and of the X server, the program's
# voluntary wake-ups a second, its peak resident memory and, in a run of its
# own under strace, its system calls a second. Figures only: it asserts
# nothing. With OTHER_BUILD_DIR, the saver of that build too (`--scale 1`
# and automatic at 3840x2160) in the same turns, to compare two builds.
#
# Usage: bench/x11_compare.sh BUILD_DIR [ROUNDS] [SECONDS] [OTHER_BUILD_DIR]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-3}
SECONDS_EACH=${3:-10}
OTHER=${4:+$(cd "$4" && pwd)}
DATA=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)
WORK=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT

# Processor time of all the process's threads in nanoseconds (the scheduler's
# own count: clock ticks are too coarse for a share under 1 %).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }
# Voluntary context switches of all the program's threads.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
peak_kib() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }

# The saver's folder: the demo's planet alone.
mkdir -p "$WORK/planet/tovik/Tovik/planet"
printf '[Tovik]\r\nCurrent=planet\r\n' >"$WORK/planet/tovik/tovik.ini"
printf '[Index]\r\nSpeed=30\r\nItems=1\r\n01=Planet\r\n\r\n[Planet]\r\nEffect=Fixed|2|3\r\nItems=1\r\n01=planet\\planet01.bmp\r\n' \
    >"$WORK/planet/tovik/Tovik/planet.seq"
cp "$DATA/tovik/planet/planet01.bmp" "$WORK/planet/tovik/Tovik/planet/"
saver() { XDG_CONFIG_HOME="$WORK/planet" HOME="$WORK/planet" XDG_RUNTIME_DIR="$WORK" "$@"; }

# A second folder whose one frame is the reference's own small sprite: 200x104,
# 24 bits, all of the reference's colour.
mkdir -p "$WORK/small/tovik/Tovik/small"
printf '[Tovik]\r\nCurrent=small\r\n' >"$WORK/small/tovik/tovik.ini"
printf '[Index]\r\nSpeed=30\r\nItems=1\r\n01=Small\r\n\r\n[Small]\r\nEffect=Fixed|2|3\r\nItems=1\r\n01=small\\small01.bmp\r\n' \
    >"$WORK/small/tovik/Tovik/small.seq"
# The header of a 24-bit bottom-up BMP of 200x104 (62,454 bytes), then 20,800
# pixels of blue 0x40, green 0x80, red 0xC0.
{
    printf 'BM\xf6\xf3\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\xc8\x00\x00\x00\x68\x00\x00\x00\x01\x00\x18\x00'
    printf '\x00\x00\x00\x00\xc0\xf3\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x40\x80\xc0%.0s' $(seq 20800)
} >"$WORK/small/tovik/Tovik/small/small01.bmp"
small() { XDG_CONFIG_HOME="$WORK/small" HOME="$WORK/small" XDG_RUNTIME_DIR="$WORK" "$@"; }

# measure SERVER_PID COMMAND...: over SECONDS_EACH, after a second to
# settle, "program% server% wakeups/s peak-MiB".
measure() {
    local server=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1
    local p0 s0 w0 p1 s1 w1 peak
    p0=$(cpu_ns "$pid")
    s0=$(cpu_ns "$server")
    w0=$(wakeups "$pid")
    sleep "$SECONDS_EACH"
    p1=$(cpu_ns "$pid")
    s1=$(cpu_ns "$server")
    w1=$(wakeups "$pid")
    peak=$(peak_kib "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v m="$peak" -v d="$SECONDS_EACH" \
        'BEGIN { printf "%.3f %.3f %.1f %.1f\n", p / 1e7 / d, s / 1e7 / d, w / d, m / 1024 }'
}

# syscalls COMMAND...: the program's system calls a second under strace -c,
# over SECONDS_EACH.
syscalls() {
    strace -f -c -o "$WORK/strace" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$((SECONDS_EACH + 1))"
    # The program ends on SIGTERM; strace then writes its counts.
    pkill -TERM -P "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v d="$((SECONDS_EACH + 1))" '/^100.00/ {print $4 / d}' "$WORK/strace"
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
column_median() { awk -v c="$2" '{print $c}' "$1" | median; }

# start_xvfb SCREEN [OPTION...]: a server on a display of its own, started
# for sure; sets STARTED_DISPLAY and STARTED_SERVER.
start_xvfb() {
    local screen=$1
    shift
    : >"$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset "$@" 3>"$WORK/displayfd" \
        >/dev/null 2>&1 &
    STARTED_SERVER=$!
    for _ in $(seq 100); do
        [ -s "$WORK/displayfd" ] && break
        kill -0 "$STARTED_SERVER" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$WORK/displayfd" ]; then
        echo "x11_compare.sh: Xvfb did not start at $screen $*" >&2
        exit 1
    fi
    STARTED_DISPLAY=":$(head -n1 "$WORK/displayfd")"
}

printf '%-10s %-14s %8s %8s %8s %9s %9s %9s\n' screen program CPU X total wakeups/s peak-MiB syscalls/s
for screen in 1920x1080 3840x2160; do
    start_xvfb "$screen"
    export DISPLAY=$STARTED_DISPLAY
    SERVER=$STARTED_SERVER
    runs=(saver reference saver-small reference-small)
    if [ "$screen" = 3840x2160 ]; then
        # The automatic 2x two ways: the X server scales (RENDER), and, on a
        # second server of the same size without RENDER, the saver scales
        # into the framebuffer itself, as wherever the server cannot.
        runs+=(saver-auto saver-auto-own reference-4x)
        if [ -n "$OTHER" ]; then runs+=(other other-auto); fi
        start_xvfb "$screen" -extension RENDER
        OWN_DISPLAY=$STARTED_DISPLAY
        OWN_SERVER=$STARTED_SERVER
    fi
    for run in "${runs[@]}"; do : >"$WORK/$run"; done
    for _ in $(seq "$ROUNDS"); do
        for run in "${runs[@]}"; do
            case $run in
                saver) saver measure "$SERVER" "$BUILD/tovik" /s --scale 1 >>"$WORK/$run" ;;
                saver-auto) saver measure "$SERVER" "$BUILD/tovik" /s >>"$WORK/$run" ;;
                saver-auto-own)
                    DISPLAY=$OWN_DISPLAY saver measure "$OWN_SERVER" "$BUILD/tovik" /s >>"$WORK/$run" ;;
                reference) measure "$SERVER" "$BUILD/tovik-sdl-reference" 400 208 30 >>"$WORK/$run" ;;
                saver-small) small measure "$SERVER" "$BUILD/tovik" /s --scale 1 >>"$WORK/$run" ;;
                reference-small)
                    measure "$SERVER" "$BUILD/tovik-sdl-reference" 200 104 30 >>"$WORK/$run" ;;
                reference-4x) measure "$SERVER" "$BUILD/tovik-sdl-reference" 800 416 30 >>"$WORK/$run" ;;
                other) saver measure "$SERVER" "$OTHER/tovik" /s --scale 1 >>"$WORK/$run" ;;
                other-auto) saver measure "$SERVER" "$OTHER/tovik" /s >>"$WORK/$run" ;;
            esac
        done
    done
    for run in "${runs[@]}"; do
        case $run in
            saver) calls=$(saver syscalls "$BUILD/tovik" /s --scale 1) ;;
            saver-auto) calls=$(saver syscalls "$BUILD/tovik" /s) ;;
            saver-auto-own) calls=$(DISPLAY=$OWN_DISPLAY saver syscalls "$BUILD/tovik" /s) ;;
            reference) calls=$(syscalls "$BUILD/tovik-sdl-reference" 400 208 30) ;;
            saver-small) calls=$(small syscalls "$BUILD/tovik" /s --scale 1) ;;
            reference-small) calls=$(syscalls "$BUILD/tovik-sdl-reference" 200 104 30) ;;
            reference-4x) calls=$(syscalls "$BUILD/tovik-sdl-reference" 800 416 30) ;;
            other) calls=$(saver syscalls "$OTHER/tovik" /s --scale 1) ;;
            other-auto) calls=$(saver syscalls "$OTHER/tovik" /s) ;;
        esac
        p=$(column_median "$WORK/$run" 1)
        x=$(column_median "$WORK/$run" 2)
        w=$(column_median "$WORK/$run" 3)
        m=$(column_median "$WORK/$run" 4)
        printf '%s %s %s %s %s %s %s %s\n' "$screen" "$run" "$p" "$x" "$w" "$m" "$calls" \
            "$(awk -v p="$p" -v x="$x" 'BEGIN {print p + x}')" >>"$WORK/table"
        awk -v s="$screen" -v r="$run" -v p="$p" -v x="$x" -v w="$w" -v m="$m" -v c="$calls" \
            'BEGIN { printf "%-10s %-14s %7.2f%% %7.2f%% %7.2f%% %9.1f %9.1f %9.0f\n", s, r, p, x, p + x, w, m, c }'
    done
    for server in "$SERVER" ${OWN_SERVER:-}; do
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    done
    OWN_SERVER=""
done

# The ratios the saver is held to, from the medians above.
awk '{ cpu[$1 " " $2] = $8; wake[$1 " " $2] = $5; peak[$1 " " $2] = $6; calls[$1 " " $2] = $7 }
    function quotient(a, b) { return b > 0 ? a / b : 0 }
    function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
    END {
        print ""
        printf "%-62s %6s %6s\n", "ratio", "value", "goal"
        for (i = 1; i <= 2; i++) {
            s = i == 1 ? "1920x1080" : "3840x2160"
            printf "%-62s %6s %6s\n", "CPU, saver + X over reference + X, " s, ratio(cpu[s " saver"], cpu[s " reference"]), "1.10"
            printf "%-62s %6s %6s\n", "wake-ups a second, saver over reference, " s, ratio(wake[s " saver"], wake[s " reference"]), "1.05"
            printf "%-62s %6s %6s\n", "system calls a second, saver over reference, " s, ratio(calls[s " saver"], calls[s " reference"]), "-"
            printf "%-62s %6s %6s\n", "CPU, the same with a 200x104 sprite, " s, ratio(cpu[s " saver-small"], cpu[s " reference-small"]), "1.10"
            printf "%-62s %6s %6s\n", "wake-ups a second, the same with a 200x104 sprite, " s, ratio(wake[s " saver-small"], wake[s " reference-small"]), "1.05"
        }
        s = "3840x2160"
        printf "%-62s %6s %6s\n", "CPU + X, automatic 2x over --scale 1, " s, ratio(cpu[s " saver-auto"], cpu[s " saver"]), "1.25"
        # What the 2x costs the saver beside what the doubled sprite costs
        # the reference.
        reference4x = quotient(cpu[s " reference-4x"], cpu[s " reference"])
        printf "%-62s %6s %6s\n", "the same over reference 800x416 over 400x208, " s, ratio(quotient(cpu[s " saver-auto"], cpu[s " saver"]), reference4x), "1.10"
        if ((s " other") in cpu)
            printf "%-62s %6s %6s\n", "the same, the other build, " s, ratio(quotient(cpu[s " other-auto"], cpu[s " other"]), reference4x), "1.10"
        printf "%-62s %6s %6s\n", "peak RSS, automatic 2x over the reference, " s, ratio(peak[s " saver-auto"], peak[s " reference"]), "1.50"
        printf "%-62s %6s %6s\n", "CPU + X, reference 800x416 over reference 400x208 (4x pixels), " s, ratio(cpu[s " reference-4x"], cpu[s " reference"]), "-"
        printf "%-62s %6s %6s\n", "CPU + X, own 2x (server without RENDER) over --scale 1, " s, ratio(cpu[s " saver-auto-own"], cpu[s " saver"]), "-"
        printf "%-62s %6s %6s\n", "peak RSS, own 2x over the reference, " s, ratio(peak[s " saver-auto-own"], peak[s " reference"]), "-"
    }' "$WORK/table"
