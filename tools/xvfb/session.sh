# Sourced by the scripts that drive the real saver (the real-window tests and
# the measurements): restarts the sourcing script, with its arguments, under
# an Xvfb server of its own whose screen is XVFB_SCREEN (WxH, 640x480 unless
# set), then gives it a fresh work folder WORK holding a private runtime
# folder. A script already on a display of its own sets TOVIK_X11_INNER=1.
if [ -z "${TOVIK_X11_INNER:-}" ]; then
    export TOVIK_X11_INNER=1
    exec xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-640x480}x24 -nolisten tcp -noreset" bash "$0" "$@"
fi

# The saver under test draws on this X display only, not on the Wayland
# desktop the tests may have been started from.
unset WAYLAND_DISPLAY
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
