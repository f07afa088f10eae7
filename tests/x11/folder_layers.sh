# The user's folder over the installed one, on the real program: the
# install of the build into a folder of the test's, made read-only, the
# user's /c writing ~/.config/tovik/tovik.ini, a sequence of the user's own
# on the screen beside the installed ones, and every installed file unchanged
# byte for byte. In the build, /c writes the user's folder too, and a rebuild
# of the data neither rewrites the build's copy nor touches the user's.
source "$(dirname "$0")/lib.sh"

USER_DIR="$XDG_CONFIG_HOME/tovik"
PREFIX="$WORK/prefix"
# The installation is made read-only below; the test's folder must still go.
trap 'chmod -R u+w "$PREFIX" 2>/dev/null || true; cleanup' EXIT

# Answers the setup's questions at a terminal of its own (no display): $1 is
# the program, the rest its answers, one a line.
setup_at_terminal() {
    local program=$1
    shift
    printf '%s\n' "$@" | env -u DISPLAY -u WAYLAND_DISPLAY script -qec "'$program' /c" /dev/null \
        >"$WORK/setup.out" || fail "the setup failed: $(cat "$WORK/setup.out")"
}

# Every file and folder under $1 with its type, mode, size and content.
fingerprint() {
    (cd "$1" && find . -printf '%y %m %s %p -> %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# Runs the saver until it has shown a few frames, takes a picture of the
# screen while it is stopped, and ends it with a key.
saver_picture() {
    xdotool mousemove 0 0
    start_saver /s
    wait_presents 5
    kill -STOP "$SAVER_PID"
    sleep 0.1
    screenshot "$1"
    kill -CONT "$SAVER_PID"
    xdotool key space
    expect_exit 0
}

# The installation, as the build installs it: the program in the hack
# folder, reached here through its link in bin/ as a user's PATH finds it.
# In the program's place goes the same program with the test's observers,
# which tell when frames reach the screen.
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.out" 2>&1 || fail "the install failed: $(cat "$WORK/install.out")"
cp "$TOVIK" "$PREFIX/libexec/xscreensaver/tovik"
TOVIK="$PREFIX/bin/tovik"
[ -L "$TOVIK" ] || fail "the install made no link $TOVIK"
chmod -R a-w "$PREFIX"
fingerprint "$PREFIX" >"$WORK/installed.before"
grep -a "Palette=256col" "$PREFIX/share/tovik/tovik.ini" >/dev/null || fail "the bundled tovik.ini is not the one this test expects"

# The user's first /c: the 16 colour palette (Yes), the speed kept (No).
setup_at_terminal "$TOVIK" y n
sed 's/Palette=256col/Palette=16col/' "$PREFIX/share/tovik/tovik.ini" >"$WORK/expected.ini"
cmp -s "$WORK/expected.ini" "$USER_DIR/tovik.ini" ||
    fail "the user's tovik.ini holds $(od -c "$USER_DIR/tovik.ini" 2>&1), expected $(od -c "$WORK/expected.ini")"
for folder in "$XDG_CONFIG_HOME" "$USER_DIR"; do
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder was made with mode $(stat -c %a "$folder"), not 700"
done
echo "ok: /c writes the user's tovik.ini, starting from the installed one"

# A sequence of the user's own, in a folder and with a name the settings
# spell in another case, shows a frame of a colour no installed frame has.
mkdir -p "$USER_DIR/Tovik/mine"
convert -size 32x32 xc:'#12FE34' -type TrueColor "BMP3:$USER_DIR/Tovik/mine/Green.bmp"
printf '[Index]\r\nSpeed=10\r\nItems=1\r\n01=Mine\r\n\r\n[Mine]\r\nEffect=Still|1|4\r\nItems=1\r\n01=MINE\\green.BMP\r\n' \
    >"$USER_DIR/Tovik/MINE.seq"
sed -i 's/Current=demo/Current=mine/' "$USER_DIR/tovik.ini"
for attempt in 1 2 3; do
    saver_picture "$WORK/mine.png"
    green=$(max_value "$WORK/mine.png" -fill black +opaque '#12FE34')
    [ "$green" != 0 ] && break
    # The sprite may have been between screens, wandering off; look again.
    [ $attempt -eq 3 ] && fail "the user's sequence did not show"
done
echo "ok: a sequence of the user's own shows"

# With the user's own sequence folder in place, the installed sequences are
# still there: the installed demo shows.
sed -i 's/Current=mine/Current=demo/' "$USER_DIR/tovik.ini"
saver_picture "$WORK/demo.png"
[ "$(max_value "$WORK/demo.png")" != 0 ] || fail "the installed demo did not show beside the user's sequences"
echo "ok: the installed sequences show beside the user's"

fingerprint "$PREFIX" >"$WORK/installed.after"
diff "$WORK/installed.before" "$WORK/installed.after" >"$WORK/installed.diff" ||
    fail "the installation changed: $(cat "$WORK/installed.diff")"
echo "ok: every installed file is unchanged"

# In the build: /c writes the user's folder, never the build's tovik.ini, and
# rebuilding the data leaves both alone.
export XDG_CONFIG_HOME="$WORK/build-config"
USER_DIR="$XDG_CONFIG_HOME/tovik"
fingerprint "$BUILD/Tovik" >"$WORK/data.before"
build_ini=$(stat -c '%Y.%y %s' "$BUILD/tovik.ini")
setup_at_terminal "$BUILD/tovik" y n
[ -f "$USER_DIR/tovik.ini" ] || fail "/c in the build wrote no tovik.ini in the user's folder"
cp "$USER_DIR/tovik.ini" "$WORK/users.ini"
cmake --build "$BUILD" --target tovik_data >"$WORK/rebuild.out" 2>&1 || fail "the rebuild failed: $(cat "$WORK/rebuild.out")"
cmp -s "$WORK/users.ini" "$USER_DIR/tovik.ini" || fail "the rebuild changed the user's settings"
[ "$(stat -c '%Y.%y %s' "$BUILD/tovik.ini")" = "$build_ini" ] || fail "/c or the rebuild rewrote the build's tovik.ini"
fingerprint "$BUILD/Tovik" >"$WORK/data.after"
diff "$WORK/data.before" "$WORK/data.after" >/dev/null || fail "/c or the rebuild changed the build's sequences"
# The build's program reads the user's settings: the palette is now 16
# colours, so the question offers 256 (No keeps it, Cancel the speed).
setup_at_terminal "$BUILD/tovik" n c
grep -F "Switch to 256 colour palette ?" "$WORK/setup.out" >/dev/null ||
    fail "after the rebuild the setup did not read the user's settings: $(cat "$WORK/setup.out")"
echo "ok: in the build /c writes the user's folder and a rebuild keeps the user's settings"
