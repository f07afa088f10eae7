# Makes the Wine prefix that the run's Wine tests share, once per run: a
# new prefix takes several seconds. Its path goes to BINARY_DIR/wine/prefix.
# Usage: bash prefix.sh BINARY_DIR
set -euo pipefail
BUILD=${1:?the Linux build folder}
mkdir -p "$BUILD/wine"
prefix=$(mktemp -d /tmp/tovik-wine.XXXXXX)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display: the prefix needs none, and nothing shows.
env -u DISPLAY -u WAYLAND_DISPLAY wine wineboot -i >"$prefix.log" 2>&1 || {
    cat "$prefix.log" >&2
    echo "FAIL: wineboot could not make a prefix in $prefix" >&2
    exit 1
}
wineserver -w
rm -f "$prefix.log"
echo "$prefix" >"$BUILD/wine/prefix"
echo "ok: Wine prefix $prefix"
