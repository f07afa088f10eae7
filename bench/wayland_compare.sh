#!/usr/bin/env bash
# The saver and the bare wl_shm reference client (bench/reference/) side by
# side under sway headless (pixman renderer, one 1920x1080 output), taking
# turns in one run: for each, its processor time and sway's while it runs
# (utime + stime of /proc/PID/stat, all threads; and the time on a processor
# of /proc/PID/task/*/schedstat, to the nanosecond), and its wake-ups
# (voluntary and involuntary context switches of every thread). At equal
# work: the saver plays a sequence of one 200x200 frame (a 176x176 picture
# made here, in the black margin tovik-import gives a step of 4) moving 4
# pixels every 30 ms, and the reference blits a 200x200 sprite moving 4
# pixels every 30 ms, both paced by sway's frame callbacks. The machine's
# load average is printed with each round. Figures only: it asserts
# nothing. Run as root it runs sway as a system user of its own, as sway
# refuses root.
# With "background" both lie on the background layer (tovik --background
# with the bundled demo, the reference's own background mode), sway's swaybg
# off, while an 800x600 window of the tests' own (tovik-test-window) is
# moved above them to a new place every 100 ms, as a user drags windows over
# a wallpaper.
#
# Usage: bench/wayland_compare.sh BUILD_DIR [ROUNDS] [SECONDS] [background]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-3}
SECONDS_EACH=${3:-10}
MODE=${4:-overlay}
TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'declare -F end_world >/dev/null && end_world; kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT

source "$(dirname "$0")/../tools/wayland/session.sh"
export XDG_CONFIG_HOME="$WORK/config"
if [ "$MODE" = background ]; then
    printf 'swaybg_command -\nfor_window [app_id="tovik-test-window"] floating enable\n' >"$WORK/sway.conf"
fi
printf 'xwayland disable\noutput * mode 1920x1080 bg #000000 solid_color\n' >>"$WORK/sway.conf"
chmod 644 "$WORK/sway.conf"
export SWAYSOCK="$XDG_RUNTIME_DIR/sway.sock"
as_user env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman SWAYSOCK="$SWAYSOCK" sway -c "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
for _ in $(seq 500); do [ -S "$XDG_RUNTIME_DIR/wayland-1" ] && break; sleep 0.02; done
export WAYLAND_DISPLAY=wayland-1
# This run's sway, not another of the same user's.
sway_pid=""
for pid in $(world_pids); do
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = sway ]; then sway_pid=$pid; fi
done
[ -n "$sway_pid" ] || { echo "wayland_compare.sh: sway did not start" >&2; exit 1; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Nanoseconds on a processor and context switches, summed over the threads.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {print n + 0}'; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {print n + 0}'
}
sample() { echo "$(cpu_ticks "$1") $(run_ns "$1") $(switches "$1")"; }
# Prints: client %, sway %, client ns-%, sway ns-%, client and sway wake-ups
# a second, all over the SECONDS_EACH seconds after one to settle.
measure() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1
    local p0 s0 p1 s1
    p0=$(sample "$pid")
    s0=$(sample "$sway_pid")
    sleep "$SECONDS_EACH"
    p1=$(sample "$pid")
    s1=$(sample "$sway_pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$p0 $s0 $p1 $s1" | awk -v t="$TICKS" -v d="$SECONDS_EACH" '{
        printf "%.2f %.2f %.3f %.3f %.1f %.1f\n", 100 * ($7 - $1) / t / d, 100 * ($10 - $4) / t / d,
            ($8 - $2) / 1e7 / d, ($11 - $5) / 1e7 / d, ($9 - $3) / d, ($12 - $6) / d }'
}

# The saver's work: one 200x200 frame, a step of 4, Speed=30.
mkdir -p "$WORK/square"
convert -size 176x176 gradient:'#c08040-#4080c0' "$WORK/sprite.png"
"$BUILD/tovik-import" --name square --home "$WORK/square" --no-user --delay 30 --step 4 \
    --mode still "$WORK/sprite.png" >"$WORK/import.log" 2>&1 ||
    { cat "$WORK/import.log" >&2; exit 1; }
grep -q '200x200' "$WORK/import.log" || { cat "$WORK/import.log" >&2; exit 1; }
chmod -R a+rX "$WORK/square"
saver_command=(./tovik --home "$WORK/square" --no-user --sequence square --scale 1 /s)
reference_command=("$BUILD/tovik-wayland-reference" 200 30)
if [ "$MODE" = background ]; then
    saver_command=(./tovik --scale 1 --background)
    reference_command+=(background)
    "$BUILD/tovik-test-window" 800 600 808080 >/dev/null 2>&1 &
    # The window goes round the output, a new place every 100 ms, above
    # whichever background runs.
    (
        step=0
        while sleep 0.1; do
            step=$(((step + 1) % 40))
            swaymsg "[app_id=tovik-test-window] move position $((step * 28)) $(((step * 11) % 480))" \
                >/dev/null 2>&1 || true
        done
    ) &
fi

mkdir -p "$WORK/demo"
# sway's own start (its config, its bar's first frames) settles first.
sleep 3
# Behind a background, sway's own share with nothing below the window (a
# client that sleeps) is measured too: what it spends on the moves alone.
printf '%-5s %6s %8s %8s %8s %8s %8s %8s %7s %7s %7s %7s %7s %7s' round load saver sway \
    reference sway cpu-x ns-x s-wakes sway r-wakes sway wakes-x all-x
[ "$MODE" = background ] && printf ' %9s' 'bare sway'
printf '\n'
for round in $(seq "$ROUNDS"); do
    load=$(cut -d' ' -f1 /proc/loadavg)
    # Each goes first in every other round, so that neither is always the
    # one measured on a sway just started or just left by the other.
    if [ $((round % 2)) -eq 1 ]; then
        read -r a b an bn aw bw < <(cd "$BUILD" && XDG_CONFIG_HOME="$WORK/demo" measure "${saver_command[@]}")
        read -r c d cn dn cw dw < <(measure "${reference_command[@]}")
    else
        read -r c d cn dn cw dw < <(measure "${reference_command[@]}")
        read -r a b an bn aw bw < <(cd "$BUILD" && XDG_CONFIG_HOME="$WORK/demo" measure "${saver_command[@]}")
    fi
    awk -v r="$round" -v l="$load" -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v an="$an" \
        -v bn="$bn" -v cn="$cn" -v dn="$dn" -v aw="$aw" -v bw="$bw" -v cw="$cw" -v dw="$dw" 'BEGIN {
        printf "%-5s %6s %7.2f%% %7.2f%% %7.2f%% %7.2f%% %8.2f %8.3f %7.1f %7.1f %7.1f %7.1f %7.3f %7.3f",
            r, l, a, b, c, d, ((c + d) > 0 ? (a + b) / (c + d) : 0),
            ((cn + dn) > 0 ? (an + bn) / (cn + dn) : 0), aw, bw, cw, dw,
            (cw > 0 ? aw / cw : 0), ((cw + dw) > 0 ? (aw + bw) / (cw + dw) : 0) }'
    echo "$a $b $c $d $an $bn $cn $dn $aw $bw $cw $dw" >>"$WORK/rounds"
    if [ "$MODE" = background ]; then
        read -r _ bare_sway _ < <(measure sleep $((SECONDS_EACH + 2)))
        printf ' %8.2f%%' "$bare_sway"
    fi
    printf '\n'
done
# The ratios of the sums over all rounds.
awk '{ for (i = 1; i <= NF; i++) sum[i] += $i } END {
    printf "all rounds: CPU %.3f (clock ticks) %.3f (nanoseconds), wake-ups %.3f (client) %.3f (with sway)\n",
        (sum[1] + sum[2]) / (sum[3] + sum[4]), (sum[5] + sum[6]) / (sum[7] + sum[8]),
        sum[9] / sum[11], (sum[9] + sum[10]) / (sum[11] + sum[12]) }' "$WORK/rounds"
