# Makes the Wine prefix that one image's Wine tests share, once per run: a
# new prefix takes several seconds. Its path goes to PREFIX_FILE. Made by
# this run for this run, after the packages are in place (a prefix that
# wine64 alone made fails under the loader that wine32 brings).
# Usage: bash prefix.sh PREFIX_FILE
set -euo pipefail
PREFIX_FILE=${1:?the file that names the prefix}
mkdir -p "$(dirname "$PREFIX_FILE")"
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
echo "$prefix" >"$PREFIX_FILE"
echo "ok: Wine prefix $prefix"
