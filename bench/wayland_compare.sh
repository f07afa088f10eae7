#!/usr/bin/env bash
# The saver and the bare wl_shm reference client (bench/reference/) side by
# side under sway headless (pixman renderer, one 1920x1080 output), taking
# turns: the processor share of each and of sway while it runs, with the
# bundled demo (Speed 30, sprites up to 200 pixels) against a 200-pixel
# reference sprite moved every 30 ms. Figures only: it asserts nothing. Run
# as root it runs sway as a system user of its own, as sway refuses root.
# With "background" both lie on the background layer (tovik --background,
# the reference's own background mode), sway's swaybg off, while an
# 800x600 window of the tests' own (tovik-test-window) is moved above them
# to a new place every 100 ms, as a user drags windows over a wallpaper.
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
measure() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1
    local p0 s0 p1 s1
    p0=$(cpu_ticks "$pid")
    s0=$(cpu_ticks "$sway_pid")
    sleep "$SECONDS_EACH"
    p1=$(cpu_ticks "$pid")
    s1=$(cpu_ticks "$sway_pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t="$TICKS" -v d="$SECONDS_EACH" \
        'BEGIN { printf "%.2f %.2f\n", 100 * p / t / d, 100 * s / t / d }'
}

saver_command=(./tovik --scale 1 /s)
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
# Behind a background, sway's own share with nothing below the window (a
# client that sleeps) is measured too: what it spends on the moves alone.
printf '%-6s %9s %9s %9s %9s %9s %9s %7s' round saver sway total reference sway total ratio
[ "$MODE" = background ] && printf ' %9s' 'bare sway'
printf '\n'
for round in $(seq "$ROUNDS"); do
    read -r saver saver_sway < <(cd "$BUILD" && XDG_CONFIG_HOME="$WORK/demo" measure "${saver_command[@]}")
    read -r ref ref_sway < <(measure "${reference_command[@]}")
    awk -v r="$round" -v a="$saver" -v b="$saver_sway" -v c="$ref" -v d="$ref_sway" 'BEGIN {
        printf "%-6s %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%% %8.2f%% %7.2f", r, a, b, a + b, c, d,
            c + d, ((c + d) > 0 ? (a + b) / (c + d) : 0) }'
    if [ "$MODE" = background ]; then
        read -r _ bare_sway < <(measure sleep $((SECONDS_EACH + 2)))
        printf ' %8.2f%%' "$bare_sway"
    fi
    printf '\n'
done
