# Removes the run's Wine prefix once its tests are done.
# Usage: bash prefix_end.sh BINARY_DIR
set -euo pipefail
BUILD=${1:?the Linux build folder}
prefix=$(cat "$BUILD/wine/prefix" 2>/dev/null) || exit 0
case "$prefix" in
    /tmp/tovik-wine.*) ;;
    *) echo "FAIL: $BUILD/wine/prefix names $prefix, not a prefix of these tests" >&2; exit 1 ;;
esac
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
rm -rf "$prefix" "$BUILD/wine/prefix"
echo "ok: removed $prefix"
