# Sourced by the scripts that run a Wayland compositor of their own (the
# Wayland tests, bench/wayland_compare.sh), which define WORK (a folder that
# others may enter): the compositor's user and runtime folder. sway refuses
# root, so run as root the compositor runs as a system user made once for
# it; as_user runs a command as that user. XDG_RUNTIME_DIR becomes
# WORK/run, the user's.
if [ "$(id -u)" -eq 0 ]; then
    RUN_USER=tovik-wayland-test
    id "$RUN_USER" >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin "$RUN_USER"
    as_user() { runuser -u "$RUN_USER" -- "$@"; }
else
    RUN_USER=$(id -un)
    as_user() { "$@"; }
fi
# runnable_by_user EXE: a path of EXE that the compositor's user can run.
# The build may lie in a home that only its owner may enter (root's is
# 0700), so as root the user runs a copy in WORK/for-user, which goes with
# WORK.
runnable_by_user() {
    if [ "$RUN_USER" = "$(id -un)" ]; then
        printf '%s\n' "$1"
        return 0
    fi
    local copy
    copy="$WORK/for-user/$(basename "$1")"
    # A copy already made serves again: writing over it while an earlier
    # start of it still runs would fail ("text file busy").
    if [ ! -x "$copy" ]; then
        mkdir -p -m 755 "$WORK/for-user"
        cp "$1" "$copy"
        chmod 755 "$copy"
    fi
    printf '%s\n' "$copy"
}
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
chown "$RUN_USER" "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XSCREENSAVER_WINDOW SWAYSOCK

# The processes of this script's world, whoever they run as: those whose
# environment names its XDG_RUNTIME_DIR (the compositor, the helpers it
# starts, the clients run against it), but not this shell.
world_pids() {
    grep -lzxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" /proc/[0-9]*/environ 2>/dev/null |
        sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vxF -e "$$" -e "$BASHPID" || true
}

# Ends them all: TERM, and KILL for what is left after a second. Killing
# the job that ran as_user ends only the shell around runuser, which leaves
# the compositor running with nobody to end it (and a weston that has lost
# its X server spinning on a processor), so a script ends its world with
# this, before the X server that world draws into.
end_world() {
    local signal pid
    for signal in TERM KILL; do
        for pid in $(world_pids); do kill -"$signal" "$pid" 2>/dev/null || true; done
        for _ in $(seq 50); do
            [ -z "$(world_pids)" ] && return 0
            sleep 0.02
        done
    done
}
