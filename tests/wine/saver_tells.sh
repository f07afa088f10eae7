# A saver with nothing to show under Wine stays black and silent on the
# screen, but says once which file it looked for, in which folders, and
# which command tells more: the same line as on Linux, to the debugger
# (OutputDebugString, which WINEDEBUG=+debugstr shows) and at the end of
# the user's log, %LOCALAPPDATA%\Tovik\tovik.log, which stays under 64 KiB.
source "$(dirname "$0")/lib.sh"

LOG="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Tovik/tovik.log"
# The folders as the saver names them.
USER_WIN='C:\users\'"$(id -un)"'\AppData\Roaming\Tovik'

# A home whose tovik.ini names sequence $1, one of the sequences that show
# a frame that is missing, cut short, a GIF named .bmp and a PNG.
tells_home() {
    make_home
    rm -f "$LOG"
    printf '[Tovik]\r\nCurrent=%s\r\n' "$1" >"$HOME_DIR/tovik.ini"
    local frame
    for frame in typo.bmp cut.bmp gif.bmp png.png; do
        printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|4\r\nItems=1\r\n01=%s\r\n' \
            "$frame" >"$HOME_DIR/TOVIK/${frame%.*}.seq"
    done
    cp "$HOME_DIR/TOVIK/orb/orb01.png" "$HOME_DIR/TOVIK/png.png"
    head -c 300 "$HOME_DIR/TOVIK/ball/ball01.bmp" >"$HOME_DIR/TOVIK/cut.bmp"
    convert -size 40x40 xc:red "gif:$HOME_DIR/TOVIK/gif.bmp"
    HOME_WIN=$(winepath -w "$HOME_DIR" 2>/dev/null | tr -d '\r')
}

# Runs the saver until its line is in the log, and checks the screen, the
# log and the debugger's output.
expect_told() {
    local case=$1 wanted=$2
    WINEDEBUG=+debugstr start_saver /s
    wait_window "${SCREEN_SIZE}+0+0"
    local tries=0
    until [ -s "$LOG" ] && grep -q "tovik: " "$LOG"; do
        tries=$((tries + 1))
        [ $tries -gt 150 ] && fail "$case: no line in the log within 15 s"
        kill -0 "$SAVER_PID" 2>/dev/null || fail "$case: the saver ended by itself"
        sleep 0.1
    done
    sleep 1
    screenshot "$WORK/shot.png"
    [ "$(max_value "$WORK/shot.png")" = 0 ] || fail "$case: the screen is not all black"
    xdotool key space
    expect_exit 0
    tr -d '\r' <"$LOG" | sed 's/^[0-9-]* [0-9:]* //' >"$WORK/logged"
    [ "$(cat "$WORK/logged")" = "tovik: $wanted" ] ||
        fail "$case: the log holds \"$(cat "$WORK/logged")\", expected \"tovik: $wanted\""
    grep -q '^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9:]\{8\} tovik: ' "$LOG" ||
        fail "$case: the log's line has no date and time: $(cat "$LOG")"
    # Wine's trace shows the string in quotes, its backslashes and line end
    # escaped.
    local traced
    traced=$(grep -o 'OutputDebugString[AW] "tovik: .*"' "$WORK/saver.err" | sed 's/^[^"]*"//; s/"$//') ||
        fail "$case: nothing in the debugger's output: $(grep -i debugstr "$WORK/saver.err" | head -5)"
    [ "$(grep -c . <<<"$traced")" -eq 1 ] || fail "$case: the debugger was told more than once: $traced"
    [ "$traced" = "$(printf '%s' "tovik: $wanted" | sed 's/\\/\\\\/g')\\n" ] ||
        fail "$case: the debugger was told \"$traced\", expected \"tovik: $wanted\""
    echo "ok: $case: tovik: $wanted"
}

tells_home nope
expect_told "Current=nope" "Current=nope in $HOME_WIN\\tovik.ini names TOVIK\\nope.seq, which is in neither $USER_WIN nor $HOME_WIN; tovik-check.exe says more"
tells_home typo
expect_told "a missing frame" "TOVIK\\typo.bmp is in neither $USER_WIN nor $HOME_WIN; tovik-check.exe says more"
tells_home cut
expect_told "a truncated frame" "TOVIK\\cut.bmp cannot be read as a frame: it is no BMP or PNG file the saver can show; tovik-check.exe says more"
tells_home gif
expect_told "a GIF named .bmp" "TOVIK\\gif.bmp cannot be read as a frame: it is no BMP or PNG file the saver can show; tovik-check.exe says more"

# Windows makes no screen bitmap of a PNG frame, as the saver draws them on
# Linux: the line says so.
tells_home png
expect_told "a PNG frame" "TOVIK\\png.png cannot be read as a frame: it is a PNG file, which Windows does not draw on the screen: save it as a BMP file; tovik-check.exe says more"

# A log grown to 64 KiB loses its oldest lines and keeps the newest last.
tells_home nope
mkdir -p "$(dirname "$LOG")"
for i in $(seq 1000); do printf '2026-12-31 23:59:59 tovik: old line %04d of the log, long enough to fill it\r\n' "$i"; done >"$LOG"
WINEDEBUG=-all start_saver /s
wait_window "${SCREEN_SIZE}+0+0"
tries=0
until grep -q "Current=nope" "$LOG"; do
    tries=$((tries + 1))
    [ $tries -gt 150 ] && fail "a full log: no line within 15 s"
    sleep 0.1
done
xdotool key space
expect_exit 0
size=$(stat -c %s "$LOG")
[ "$size" -le 65536 ] || fail "the log is $size bytes, more than 64 KiB"
tail -n 1 "$LOG" | grep -q "tovik: Current=nope" || fail "the newest line is not last: $(tail -n 1 "$LOG")"
grep -q "old line 1000 " "$LOG" || fail "the newest old line went"
grep -q "old line 0001 " "$LOG" && fail "the oldest line stayed"
head -c 20 "$LOG" | grep -q '^2026-12-31' || fail "the log does not start at a whole line: $(head -c 80 "$LOG")"
echo "ok: a full log keeps its newest lines under 64 KiB ($size bytes), the new one last"
