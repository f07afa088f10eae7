# XScreenSaver's own settings dialog (Debian's xscreensaver-settings) reads
# the installed tovik.xml: it finds nothing to complain about in it, and the
# preview it starts for the programs line a user writes is the installed
# program, with the options the dialog parsed from that line through the XML
# (written back in the XML's order) and the preview's window id. The dialog
# reads its XML files from /usr/share/xscreensaver/config only and starts no
# preview as root: the test shows it the install of the build there in a
# mount namespace of its own, and runs it as an ordinary user it creates.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skip: showing the dialog an installed tovik.xml needs root and mount namespaces"
    exit 77
fi

USER_NAME=tovik-dialog
source "$(dirname "$0")/../support/test_user.sh"
make_test_user "$USER_NAME"

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.out" 2>&1 || fail "the install failed: $(cat "$WORK/install.out")"
chmod a+rx "$WORK"
DIALOG_HOME="$WORK/dialog-home"
# A runtime folder of this run's own: the single-copy lock would otherwise
# be shared with every other run of this test on the machine as this user,
# and a preview started while another run's holds it ends at once.
mkdir -p "$DIALOG_HOME/run"
chmod 700 "$DIALOG_HOME/run"
# The programs line as a user writes it, options in another order than the
# XML's.
printf 'mode: one\nselected: 0\nprograms: tovik --root --scale 3 --sequence demo \\n\n' >"$DIALOG_HOME/.xscreensaver"
cp "$XAUTHORITY" "$WORK/xauth"
chown -R "$USER_NAME" "$DIALOG_HOME" "$WORK/xauth"

cat >"$WORK/dialog.sh" <<EOF
set -u
mount --bind "$PREFIX/share/xscreensaver/config" /usr/share/xscreensaver/config || exit 3
# The dialog looks for hacks in its own folder before the PATH: an installed
# Tovik there must not stand in for the build's.
mount --bind "$PREFIX/libexec/xscreensaver" /usr/libexec/xscreensaver || exit 3
setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --clear-groups \\
    env -i PATH="$PREFIX/bin:/usr/bin:/bin" DISPLAY="\$DISPLAY" XAUTHORITY="$WORK/xauth" \\
    HOME="$DIALOG_HOME" XDG_CONFIG_HOME="$DIALOG_HOME/.config" XDG_RUNTIME_DIR="$DIALOG_HOME/run" \\
    xscreensaver-settings >"$WORK/dialog.out" 2>&1 &
dialog=\$!
# The dialog may start a preview and replace it at once (its window is
# resized as the dialog settles): a preview counts once its command line
# can be read while it runs.
for i in \$(seq 500); do
    for preview in \$(pgrep -u "$USER_NAME" -x tovik); do
        tr '\\0' ' ' <"/proc/\$preview/cmdline" >"$WORK/preview.cmdline" 2>/dev/null || continue
        cmp -s "/proc/\$preview/exe" "$PREFIX/libexec/xscreensaver/tovik" && echo build >"$WORK/preview.exe"
        [ -s "$WORK/preview.cmdline" ] && break 2
    done
    sleep 0.02
done
kill "\$dialog"
wait "\$dialog"
# A preview the dialog left behind, by its id.
for preview in \$(pgrep -u "$USER_NAME" -x tovik); do kill "\$preview"; done
exit 0
EOF
unshare -m --propagation private bash "$WORK/dialog.sh" || fail "the dialog could not be shown the installed tovik.xml"

[ -s "$WORK/preview.cmdline" ] || fail "the dialog started no preview of tovik: $(cat "$WORK/dialog.out")"
if grep -F "tovik.xml" "$WORK/dialog.out" >/dev/null; then fail "the dialog found faults in tovik.xml: $(cat "$WORK/dialog.out")"; fi
[ "$(cat "$WORK/preview.exe" 2>/dev/null)" = build ] ||
    fail "the preview ran another program than the build's installed one"
grep -Ex "tovik --root --sequence demo --scale 3 --window-id 0x[0-9A-Fa-f]+ " "$WORK/preview.cmdline" >/dev/null ||
    fail "the preview's command line is \"$(cat "$WORK/preview.cmdline")\""
echo "ok: the settings dialog reads tovik.xml and previews: $(cat "$WORK/preview.cmdline")"
