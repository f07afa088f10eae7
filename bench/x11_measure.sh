#!/usr/bin/env bash
# The real saver's figures on a 1920x1080 Xvfb screen with the bundled demo
# (Speed=30): its CPU share, the time from a key press to its exit, and the
# time from its start to the first frame on the display. Figures only: it
# asserts nothing.
#
# Usage: bench/x11_measure.sh BUILD_DIR [RUNS] [CPU_SECONDS]
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-21}
CPU_SECONDS=${3:-20}

XVFB_SCREEN=1920x1080
source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb/session.sh"
trap 'rm -rf "$WORK"' EXIT
TICKS=$(getconf CLK_TCK)

now_ns() { date +%s%N; }

start() {
    rm -f "$WORK/state"
    xdotool mousemove 960 540
    TOVIK_STATE_FILE="$WORK/state" "$BUILD/tovik-observed" /s 2>/dev/null &
    PID=$!
}

wait_first_frame() {
    until [ -s "$WORK/state" ]; do sleep 0.001; done
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Start to first frame, and key press to exit.
: > "$WORK/first"
: > "$WORK/exit"
for run in $(seq "$RUNS"); do
    t0=$(now_ns)
    start
    wait_first_frame
    first=$(awk '{print $7}' "$WORK/state")
    echo $(((first - t0) / 1000)) >> "$WORK/first"
    sleep 0.5
    t1=$(now_ns)
    xdotool key space
    wait "$PID"
    t2=$(now_ns)
    echo $(((t2 - t1) / 1000)) >> "$WORK/exit"
done

# CPU share over CPU_SECONDS of running, after a second to settle.
start
wait_first_frame
sleep 1
c0=$(cpu_ticks "$PID")
w0=$(now_ns)
sleep "$CPU_SECONDS"
c1=$(cpu_ticks "$PID")
w1=$(now_ns)
presents=$(awk '{print $6}' "$WORK/state")
xdotool key space
wait "$PID"
share=$(awk -v c=$((c1 - c0)) -v t="$TICKS" -v w=$((w1 - w0)) 'BEGIN {printf "%.2f", 100 * c / t / (w / 1e9)}')

echo "start to first frame (median of $RUNS, ms): $(median < "$WORK/first" | awk '{printf "%.1f", $1 / 1000}')"
echo "key press to exit (median of $RUNS, ms): $(median < "$WORK/exit" | awk '{printf "%.1f", $1 / 1000}')"
echo "key press to exit (max of $RUNS, ms): $(sort -n "$WORK/exit" | tail -1 | awk '{printf "%.1f", $1 / 1000}')"
echo "CPU share over ${CPU_SECONDS} s (% of one core): $share"
echo "frames presented in that run: $presents"
