# The Debian package of the build holds the author's tools beside the saver:
# tovik-import, tovik-check and tovik-record with their manuals, the guide to
# sequences, and a manual of the saver that points to them, and the GNOME
# idle watcher, which finds the packaged saver; lintian reports no errors.
# (make package does the same from the hardened build.)
#
# Usage: bash package.sh BUILD_DIR
set -euo pipefail
BUILD=${1:?the build folder}
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

timeout 300 cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$STAGE" >"$STAGE/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$STAGE/cpack.log")"
deb=$(ls "$STAGE"/tovik_*.deb)
dpkg-deb --contents "$deb" | awk '{ print $6 }' >"$STAGE/contents"
for file in ./usr/bin/tovik-import ./usr/bin/tovik-check ./usr/bin/tovik-record \
    ./usr/share/man/man1/tovik-import.1.gz ./usr/share/man/man1/tovik-check.1.gz \
    ./usr/share/man/man1/tovik-record.1.gz ./usr/share/doc/tovik/sequences.md \
    ./usr/bin/tovik-gnome-idle ./usr/share/man/man1/tovik-gnome-idle.1.gz \
    ./usr/libexec/xscreensaver/tovik ./usr/share/man/man6/tovik.6.gz; do
    grep -qx "$file" "$STAGE/contents" || fail "the package holds no $file"
done
dpkg-deb -x "$deb" "$STAGE/root"
zcat "$STAGE/root/usr/share/man/man6/tovik.6.gz" | sed 's/\\-/-/g' >"$STAGE/tovik.6"
for tool in tovik-import tovik-check tovik-record tovik-gnome-idle; do
    grep -q "$tool" "$STAGE/tovik.6" || fail "man 6 tovik does not name $tool"
done
grep -q "/usr/share/doc/tovik/sequences.md" "$STAGE/tovik.6" || fail "man 6 tovik does not point to the guide"
# The packaged tools find the packaged data through the link beside them.
XDG_CONFIG_HOME="$STAGE/config" "$STAGE/root/usr/bin/tovik-check" >"$STAGE/check.out" 2>&1 ||
    fail "the packaged tovik-check does not accept the packaged demo: $(cat "$STAGE/check.out")"
# The packaged watcher finds the packaged saver beside it: with no session
# bus, it is the bus it says it misses.
code=0
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY "$STAGE/root/usr/bin/tovik-gnome-idle" \
    >"$STAGE/idle.out" 2>&1 || code=$?
[ $code -eq 2 ] && grep -q "no D-Bus session bus" "$STAGE/idle.out" ||
    fail "the packaged tovik-gnome-idle (exit code $code): $(cat "$STAGE/idle.out")"

timeout 300 lintian --fail-on error "$deb" >"$STAGE/lintian.out" 2>&1 ||
    fail "lintian reports errors: $(grep -v 'running with root privileges' "$STAGE/lintian.out")"
echo "ok: the package holds the tools, their manuals and the guide; lintian reports no errors"
