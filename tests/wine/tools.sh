# The author's tools for Windows under Wine, beside the Linux build's own
# on the same files: tovik-check.exe says what tovik-check says of each
# pack (and the same JSON), its exit code too; tovik-import.exe makes of a
# GIF recorded by tovik-record the same sequence and frames, byte for byte;
# tovik-record.exe plays the demo to the same trace and the same GIF. The
# outputs are compared with the home folder (and the user's folder) as each
# system names it put as HOME (USER), and Windows' line ends as LF.
source "$(dirname "$0")/lib.sh"

for tool in tovik-check tovik-import tovik-record; do
    [ -f "$PACKAGE/$tool.exe" ] || fail "no $tool.exe in the package $PACKAGE"
    [ -x "$BUILD/$tool" ] || fail "no $tool in the Linux build $BUILD"
done
TOOLS="$WORK/tools"
mkdir "$TOOLS"
cp "$PACKAGE"/tovik-*.exe "$TOOLS/"
windows_path() {
    winepath -w "$1" 2>/dev/null | tr -d '\r'
}

# A GIF of our own making, for the pack that names one .bmp and for the
# import: a short run of the demo.
"$BUILD/tovik-record" --home "$PACKAGE" --no-user --screen 160x120 --seed 3 --passes 40 \
    --gif "$WORK/art.gif" --every 4 >/dev/null 2>"$WORK/record.err" ||
    fail "tovik-record could not make the GIF: $(cat "$WORK/record.err")"

# pack FOLDER CURRENT: the demo as packaged in $WORK/FOLDER, with tovik.ini
# naming CURRENT and the sequences of a missing, a truncated frame and a GIF
# named .bmp.
pack() {
    local home="$WORK/$1"
    rm -rf "$home"
    mkdir -p "$home"
    cp -r "$PACKAGE/tovik.ini" "$PACKAGE/TOVIK" "$home/"
    [ "$2" = demo ] || printf '[Tovik]\r\nCurrent=%s\r\n' "$2" >"$home/tovik.ini"
    local frame
    for frame in typo.bmp cut.bmp gif.bmp; do
        printf '[Index]\r\nSpeed=20\r\nItems=1\r\n01=Block\r\n\r\n[Block]\r\nEffect=Spin|2|4\r\nItems=1\r\n01=%s\r\n' \
            "$frame" >"$home/TOVIK/${frame%.*}.seq"
    done
    head -c 300 "$home/TOVIK/ball/ball01.bmp" >"$home/TOVIK/cut.bmp"
    cp "$WORK/art.gif" "$home/TOVIK/gif.bmp"
    PACK=$home
}

# An output with LF line ends, the JSON's escaped backslashes as one, and
# the folders as its system names them (home, user: plain strings) put as
# HOME and USER.
normalise() {
    tr -d '\r' <"$1" | sed 's/\\\\/\\/g' | NORMAL_HOME=$2 NORMAL_USER=$3 awk '
        function put(text, from, to,    at, out) {
            if (from == "") return text
            out = ""
            while ((at = index(text, from)) > 0) {
                out = out substr(text, 1, at - 1) to
                text = substr(text, at + length(from))
            }
            return out text
        }
        { print put(put($0, ENVIRON["NORMAL_HOME"], "HOME"), ENVIRON["NORMAL_USER"], "USER") }'
}

# check_case NAME CURRENT [ARGUMENTS...]: both checkers on the pack (in the
# folder PACK_FOLDER when set, else NAME), without the user's folder unless
# ARGUMENTS say otherwise.
check_case() {
    local name=$1 current=$2
    shift 2
    pack "${PACK_FOLDER:-$name}" "$current"
    local win_home linux_code=0 win_code=0
    win_home=$(windows_path "$PACK")
    XDG_CONFIG_HOME="$WORK/config" "$BUILD/tovik-check" --home "$PACK" "$@" >"$WORK/linux.out" 2>&1 ||
        linux_code=$?
    (cd "$TOOLS" && wine tovik-check.exe --home "$win_home" "$@") >"$WORK/win.out" 2>&1 || win_code=$?
    [ "$linux_code" = "$win_code" ] ||
        fail "$name: tovik-check.exe exits with $win_code, tovik-check with $linux_code: $(head -c 800 "$WORK/win.out")"
    normalise "$WORK/linux.out" "$PACK" "$WORK/config/tovik" >"$WORK/linux.txt"
    normalise "$WORK/win.out" "$win_home" "$WIN_USER" >"$WORK/win.txt"
    diff "$WORK/linux.txt" "$WORK/win.txt" >"$WORK/check.diff" ||
        fail "$name: tovik-check.exe says otherwise than tovik-check: $(head -c 1500 "$WORK/check.diff")"
    [ -s "$WORK/linux.txt" ] || fail "$name: tovik-check said nothing"
    echo "ok: tovik-check.exe: $name (exit code $win_code, $(wc -l <"$WORK/linux.txt") lines as on Linux)"
}

WIN_USER=$(windows_path "$USER_SETTINGS" | tr '\\' '/')
check_case "a sound pack" demo --no-user
check_case "a sound pack, as JSON" demo --no-user --json
check_case "Current=nope" nope --no-user
check_case "a truncated frame" cut --no-user
check_case "a GIF named .bmp" gif --no-user
check_case "a missing frame" typo --no-user
check_case "another sequence named on the command line" demo --no-user --sequence cut
# Folders of other scripts, deep below the drive (the program's own names
# stop at 255 characters, on every system).
deep=$(printf 'a-folder-with-a-rather-long-name-%s/' 1 2 3)
PACK_FOLDER="Тест 日本語/$deep/pack" check_case "a pack in Cyrillic and Japanese folders" typo --no-user
# The user's own folder over the pack: %APPDATA%\Tovik under Windows,
# $XDG_CONFIG_HOME/tovik on Linux, each holding a tovik.ini that names the
# sequence of the truncated frame.
mkdir -p "$USER_SETTINGS" "$WORK/config/tovik"
printf '[Tovik]\r\nCurrent=cut\r\n' | tee "$USER_SETTINGS/tovik.ini" >"$WORK/config/tovik/tovik.ini"
check_case "the user's folder over the pack" demo
rm -rf "$USER_SETTINGS" "$WORK/config"

# The import of the GIF, each into a home of its own, in a folder of other
# scripts: the same sequence file and frames.
ART="$WORK/Искусство アート"
mkdir -p "$ART/linux" "$ART/win"
cp "$WORK/art.gif" "$ART/art.gif"
"$BUILD/tovik-import" --home "$ART/linux" --no-user "$ART/art.gif" >"$WORK/import-linux.out" 2>&1 ||
    fail "tovik-import: $(cat "$WORK/import-linux.out")"
(cd "$TOOLS" && wine tovik-import.exe --home "$(windows_path "$ART/win")" --no-user \
    "$(windows_path "$ART/art.gif")") >"$WORK/import-win.out" 2>&1 ||
    fail "tovik-import.exe: $(cat "$WORK/import-win.out")"
diff -r "$ART/linux" "$ART/win" >"$WORK/import.diff" ||
    fail "tovik-import.exe made other files than tovik-import: $(head -c 800 "$WORK/import.diff")"
made=$(cd "$ART/win" && find . -type f | sort | tr '\n' ' ')
[ -n "$made" ] || fail "tovik-import.exe made nothing"
grep -q "check: 0 errors, 0 warnings" "$WORK/import-win.out" ||
    fail "tovik-import.exe's check did not pass: $(cat "$WORK/import-win.out")"
# The try-it line names what the Windows saver can do: it shows only its
# settings' sequence, full screen.
grep -q "^try it: tovik.scr /s, once Current=art is set in tovik.ini" "$WORK/import-win.out" ||
    fail "tovik-import.exe's try-it line is not the Windows saver's: $(grep 'try it' "$WORK/import-win.out")"
echo "ok: tovik-import.exe: the same files as tovik-import, byte for byte: $made"

# The recorder on the packaged demo: the same trace and the same GIF.
"$BUILD/tovik-record" --home "$PACKAGE" --no-user --seed 7 --passes 3000 --trace "$WORK/linux.csv" \
    --gif "$WORK/linux.gif" --every 50 >/dev/null 2>"$WORK/record.err" || fail "tovik-record: $(cat "$WORK/record.err")"
(cd "$TOOLS" && wine tovik-record.exe --home "$(windows_path "$PACKAGE")" --no-user --seed 7 --passes 3000 \
    --trace "$(windows_path "$WORK/win.csv")" --gif "$(windows_path "$WORK/win.gif")" --every 50) \
    >/dev/null 2>"$WORK/record.err" || fail "tovik-record.exe: $(cat "$WORK/record.err")"
grep -q "nothing left behind" "$WORK/record.err" || fail "tovik-record.exe: $(cat "$WORK/record.err")"
digest=$(md5sum <"$WORK/linux.csv" | cut -c1-32)
[ "$(md5sum <"$WORK/win.csv" | cut -c1-32)" = "$digest" ] ||
    fail "tovik-record.exe's trace is not tovik-record's: $(diff "$WORK/linux.csv" "$WORK/win.csv" | head -5)"
cmp -s "$WORK/linux.gif" "$WORK/win.gif" || fail "tovik-record.exe's GIF is not tovik-record's"
echo "ok: tovik-record.exe: the trace of 3000 passes (md5 $digest) and the GIF as tovik-record's"
