# Makes the Wine prefix that one image's Wine tests share, once per run: a
# new prefix takes several seconds. Its path goes to PREFIX_FILE. Made by
# this run for this run, after the packages are in place (a prefix that
# wine64 alone made fails under the loader that wine32 brings).
# Usage: bash prefix.sh PREFIX_FILE
set -euo pipefail
PREFIX_FILE=${1:?the file that names the prefix}
mkdir -p "$(dirname "$PREFIX_FILE")"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display: the prefix needs none, and nothing shows. wineboot has been
# seen to fail at once ("could not load kernel32.dll") where the next run
# made its prefix: a new prefix is tried, three in all.
for attempt in 1 2 3; do
    prefix=$(mktemp -d /tmp/tovik-wine.XXXXXX)
    export WINEPREFIX=$prefix
    if env -u DISPLAY -u WAYLAND_DISPLAY wine wineboot -i >"$prefix.log" 2>&1; then
        break
    fi
    cat "$prefix.log" >&2
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$prefix" "$prefix.log"
    if [ "$attempt" -eq 3 ]; then
        echo "FAIL: wineboot could not make a prefix, three times" >&2
        exit 1
    fi
done
wineserver -w
rm -f "$prefix.log"
echo "$prefix" >"$PREFIX_FILE"
echo "ok: Wine prefix $prefix"
