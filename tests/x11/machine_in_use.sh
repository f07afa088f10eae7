# The suite on a machine where Tovik is installed and in use: an installed
# program (a decoy here, which notes that it ran) stands where XScreenSaver
# and the PATH find it, and the same user runs copies of Tovik that hold
# their locks in the user's own places. The tests that meet the daemon, the
# single-copy rule and the setup still pass, and none runs the installed
# program.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: an installed program is stood in place in a mount namespace, which needs root"
    exit 77
fi
TESTS=$(cd "$(dirname "$0")" && pwd)

# The user's copies, with the user's runtime folder and without one (the
# lock then goes to the folder in /tmp).
"$SHIPPED" --root 2>"$WORK/root.err" &
USER_COPY=$!
env -u XDG_RUNTIME_DIR "$SHIPPED" --root 2>"$WORK/root2.err" &
OTHER_COPY=$!
sleep 0.5
kill -0 "$USER_COPY" "$OTHER_COPY" 2>/dev/null || fail "the user's copies did not run: $(cat "$WORK"/root*.err)"

# The daemon's own folder as it is, with the installed program in it.
DECOY="$WORK/installed"
mkdir -p "$DECOY/bin"
cp -a /usr/libexec/xscreensaver "$DECOY/libexec"
for dir in libexec bin; do
    printf '#!/bin/sh\ntouch %s/ran\nexit 1\n' "$DECOY" >"$DECOY/$dir/tovik"
    chmod a+rx "$DECOY/$dir/tovik"
done
chmod a+rx "$WORK" "$DECOY" "$DECOY/bin" "$DECOY/libexec"
cat >"$WORK/in_use.sh" <<EOF
set -eu
mount --bind "$DECOY/libexec" /usr/libexec/xscreensaver
mount --bind "$DECOY/bin" /usr/local/bin
export PATH=/usr/local/bin:\$PATH
unset TOVIK_X11_INNER
for test in xscreensaver single_copy setup_terminal; do
    bash "$TESTS/\$test.sh" "$TOVIK" "$BUILD" >"$WORK/\$test.out" 2>&1 ||
        { echo "\$test failed:"; cat "$WORK/\$test.out"; exit 1; }
done
EOF
unshare -m --propagation private bash "$WORK/in_use.sh" || fail "a test failed on a machine in use"
[ ! -e "$DECOY/ran" ] || fail "a test ran the installed program"
kill -0 "$USER_COPY" "$OTHER_COPY" 2>/dev/null || fail "the user's copies ended during the tests"
kill -TERM "$USER_COPY" "$OTHER_COPY"
wait "$USER_COPY" "$OTHER_COPY" || true
echo "ok: the daemon, single-copy and setup tests pass beside an installed program and the user's running copies"
