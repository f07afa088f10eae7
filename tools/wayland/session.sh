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
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
chown "$RUN_USER" "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY XSCREENSAVER_WINDOW SWAYSOCK
