# Removes a run's Wine prefix once its tests are done.
# Usage: bash prefix_end.sh PREFIX_FILE
set -euo pipefail
PREFIX_FILE=${1:?the file that names the prefix}
prefix=$(cat "$PREFIX_FILE" 2>/dev/null) || exit 0
case "$prefix" in
    /tmp/tovik-wine.*) ;;
    *) echo "FAIL: $PREFIX_FILE names $prefix, not a prefix of these tests" >&2; exit 1 ;;
esac
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
rm -rf "$prefix" "$PREFIX_FILE"
echo "ok: removed $prefix"
