# Packs made to hurt, on the real program: a sparse sequence file of 3 GB,
# the settings and the sequence as links to the kernel's pagemap (a file that
# never ends), and a link to / inside the pack. Each run is clean: a line on
# standard error says which file was refused and why, the saver runs in
# little memory and ends at a key with exit code 0.
source "$(dirname "$0")/lib.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The time and memory bounds are the optimised build's: under the sanitisers
# everything takes several times as long, and their shadow memory counts.
SANITISED=0
ldd "$TOVIK" | grep -q libasan && SANITISED=1

# Starts the saver on HOME_DIR, waits for its window and for the line
# matching WANTED on standard error (within a second of the start), checks
# its peak memory and that a key ends it within a second.
run_hostile() {
    local what=$1 wanted=$2 started line_at peak
    started=$(now_ms)
    SAVER_EXE=$HOME_DIR/tovik start_saver /s
    for i in $(seq 500); do
        grep -q -- "$wanted" "$WORK/saver.err" 2>/dev/null &&
            xdotool search --class Tovik >/dev/null 2>&1 && break
        kill -0 "$SAVER_PID" 2>/dev/null || fail "$what: the saver ended"
        sleep 0.01
    done
    line_at=$(now_ms)
    grep -q -- "$wanted" "$WORK/saver.err" || fail "$what: no line \"$wanted\" on standard error"
    [ "$(grep -c -- "$wanted" "$WORK/saver.err")" -eq 1 ] || fail "$what: the line comes more than once"
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$SAVER_PID/status")
    if [ $SANITISED -eq 0 ]; then
        [ $((line_at - started)) -lt 1000 ] || fail "$what: window and line only after $((line_at - started)) ms"
        [ "$peak" -lt 102400 ] || fail "$what: the saver took $peak kB at its peak"
    fi
    local pressed
    pressed=$(now_ms)
    xdotool key space
    expect_exit_within "$what: the saver" $((1 + 4 * SANITISED)) 0
    grep -qx "tovik: nothing left behind" "$WORK/saver.err" || fail "$what: objects left behind"
    echo "ok: $what: refused with a line, $((line_at - started)) ms to the window, ${peak} kB at the peak, ended $(($(now_ms) - pressed)) ms after the key"
}

HOME_DIR="$WORK/home-sparse"
make_home "$HOME_DIR" a=ff0000
truncate -s 3G "$HOME_DIR/Tovik/a.seq"
run_hostile "a sparse 3 GB sequence" "Tovik/a.seq is not read: it holds more than 16 MiB"

HOME_DIR="$WORK/home-pagemap-settings"
make_home "$HOME_DIR" a=ff0000
ln -sf /proc/self/pagemap "$HOME_DIR/tovik.ini"
run_hostile "the settings a link to /proc/self/pagemap" "tovik.ini is not read: it holds more than 16 MiB"

HOME_DIR="$WORK/home-pagemap-sequence"
make_home "$HOME_DIR" a=ff0000
ln -sf /proc/self/pagemap "$HOME_DIR/Tovik/a.seq"
run_hostile "the sequence a link to /proc/self/pagemap" "Tovik/a.seq is refused: a link on the way leads to /proc/"

# A link to / inside the pack: the frame that goes through it is refused,
# the one beside it shows.
HOME_DIR="$WORK/home-root-link"
make_home "$HOME_DIR" a=ff0000
ln -s / "$HOME_DIR/Tovik/root"
printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|0\r\nItems=2\r\n01=a.bmp\r\n02=root\\etc\\passwd\r\n' \
    >"$HOME_DIR/Tovik/a.seq"
run_hostile "a link to / in the pack" "Tovik/root/etc/passwd is refused: a link on the way leads to /etc/passwd"

# 200,000 files in the sequence folder, and every name the saver reads
# written in another case than the disk's: each folder is listed once, and
# the first frame comes within a second of the start; a key ends it within
# a second.
HOME_DIR="$WORK/home-many"
make_home "$HOME_DIR" a=00ff00
mv "$HOME_DIR/Tovik/a.seq" "$HOME_DIR/Tovik/A.SEQ"
mv "$HOME_DIR/Tovik/a.bmp" "$HOME_DIR/Tovik/A.BMP"
python3 -c '
import os, sys
folder = sys.argv[1]
for i in range(200000):
    os.close(os.open(os.path.join(folder, "FRAME%06d.BMP" % i), os.O_CREAT | os.O_WRONLY, 0o644))
' "$HOME_DIR/Tovik"
started=$(date +%s%N)
SAVER_EXE=$HOME_DIR/tovik start_saver /s
wait_presents 1
read -r x y w h frame presents first <"$WORK/state"
[ "$w" -eq "$BLOCK" ] || fail "200,000 files: the frame did not load (width $w)"
took=$(((first - started) / 1000000))
[ $SANITISED -eq 1 ] || [ "$took" -lt 1000 ] || fail "200,000 files: the first frame only after $took ms"
pressed=$(date +%s%N)
xdotool key space
expect_exit_within "200,000 files: the saver" $((1 + 4 * SANITISED)) 0
echo "ok: 200,000 files of names in another case: the first frame after $took ms, ended $((($(date +%s%N) - pressed) / 1000000)) ms after the key"
