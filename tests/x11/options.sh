# The options beside /s and /c: --help and --version answer without any
# display, wrong values say which and exit 2, --sequence shows the sequence
# it names for that run only, and a daemon's window without /s runs the saver.
source "$(dirname "$0")/lib.sh"

for option in --help --version; do
    code=0
    DISPLAY= WAYLAND_DISPLAY= "$TOVIK" $option >"$WORK/out" 2>"$WORK/err" </dev/null || code=$?
    [ "$code" -eq 0 ] || fail "$option: exit code $code: $(cat "$WORK/err")"
    [ ! -s "$WORK/err" ] || fail "$option said on standard error: $(cat "$WORK/err")"
done
DISPLAY= "$TOVIK" --help >"$WORK/out"
grep -q "^Usage: tovik" "$WORK/out" || fail "--help: no usage line"
for option in "--root, -root" "--window-id ID, -window-id" "--window \[WxH\], -window" \
    "--sequence NAME, -sequence" "--scale N, -scale" "--help, -help" "--version, -version"; do
    grep -q -- "^  $option " "$WORK/out" || grep -qx -- "  $option" "$WORK/out" ||
        fail "--help does not list $option"
done
DISPLAY= "$TOVIK" --version >"$WORK/out"
grep -qx "SCRNSAVE: Tovik" "$WORK/out" || fail "--version: $(cat "$WORK/out")"
grep -q "^tovik [0-9]" "$WORK/out" || fail "--version tells no version: $(cat "$WORK/out")"
echo "ok: --help and --version"

# Nothing to do: exit code 0, and a hint only to a user at a terminal.
code=0
"$SHIPPED" --speed 3 >"$WORK/out" 2>"$WORK/err" </dev/null || code=$?
[ "$code" -eq 0 ] && [ ! -s "$WORK/err" ] || fail "nothing to do, no terminal: exit code $code, said: $(cat "$WORK/err")"
script -qec "$(printf %q "$SHIPPED")" /dev/null >"$WORK/tty.out" </dev/null || fail "nothing to do at a terminal: exit code $?"
grep -q "tovik --help tells more" "$WORK/tty.out" || fail "nothing to do at a terminal: no hint: $(cat "$WORK/tty.out")"
echo "ok: nothing to do ends well, with a hint at a terminal"

# A wrong value: exit code 2 and one line naming the option and the value.
while IFS='|' read -r words said; do
    code=0
    # shellcheck disable=SC2086
    "$TOVIK" $words 2>"$WORK/err" </dev/null || code=$?
    [ "$code" -eq 2 ] || fail "$words: exit code $code, expected 2"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$words: expected one line: $(cat "$WORK/err")"
    grep -qF -- "$said" "$WORK/err" || fail "$words: \"$said\" not in: $(cat "$WORK/err")"
done <<'CASES'
--scale 0 /s|tovik: --scale "0": not a whole number from 1 to 16, nor auto
--scale|tovik: --scale needs N
--sequence= /s|tovik: --sequence needs the name of a sequence
--window=800 /s|tovik: --window "800": not a window size
CASES
echo "ok: wrong values"

# --sequence: the named sequence shows, Current= of the file stays.
export XDG_CONFIG_HOME="$WORK/config"
make_home "$WORK/home" red=ff0000 green=00ff00
cp "$WORK/home/tovik.ini" "$WORK/tovik.ini.before"
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
centre_x=$((screen_w / 2))
centre_y=$((screen_h / 2))
for words in "/s" "--sequence green /s" "--sequence=green /s" "-sequence green /s" \
    "--window 320x240 -sequence green -scale 2"; do
    want=ff0000
    [ "$words" = /s ] || want=00ff00
    # shellcheck disable=SC2086
    SAVER_EXE="$WORK/home/tovik" start_saver $words
    wait_presents 10
    screenshot "$WORK/shot.png"
    got=$(pixel_at "$WORK/shot.png" $centre_x $centre_y)
    [ "${got,,}" = $want ] || fail "$words: the centre shows $got, expected $want"
    kill -TERM "$SAVER_PID"
    expect_exit 0
done
cmp -s "$WORK/tovik.ini.before" "$WORK/home/tovik.ini" || fail "tovik.ini was changed"
echo "ok: --sequence and -sequence show the sequence they name; tovik.ini stays as it was"

# A daemon's window, with no /s: the saver runs in it.
open_test_window 300x200+20+20
for how in "--window-id $WINDOW" "-window-id $WINDOW" "XSCREENSAVER_WINDOW=$WINDOW"; do
    if [ "${how%%=*}" = XSCREENSAVER_WINDOW ]; then
        XSCREENSAVER_WINDOW=$WINDOW SAVER_EXE="$WORK/home/tovik" start_saver --sequence green
    else
        # shellcheck disable=SC2086
        SAVER_EXE="$WORK/home/tovik" start_saver $how --sequence green
    fi
    wait_presents 10
    kill -TERM "$SAVER_PID"
    expect_exit 0
done
echo "ok: a daemon's window without /s runs the saver"
