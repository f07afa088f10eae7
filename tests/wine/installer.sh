# The setup program under Wine, run silently (/S) as an ordinary user (a
# prefix of the user's own, made by this test): it installs the package's
# files, exactly, in %LOCALAPPDATA%\Programs\Tovik, selects the saver
# (HKCU\Control Panel\Desktop, SCRNSAVE.EXE), lists its uninstaller in the
# user's Apps, and the saver animates from there. The uninstaller removes
# everything it installed and nothing else: a file the user put in the
# program's folder stays, the user's own %APPDATA%\Tovik stays unless
# /REMOVEUSERDATA asks, and the saver selected before comes back.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: making the test's user needs root"; exit 77; }
SETUP="$PACKAGE/../tovik-setup.exe"
[ -f "$SETUP" ] || { echo "SKIP: no setup program (makensis, of Debian's nsis, is not installed)"; exit 77; }
source "$(dirname "$0")/../support/wine_user.sh"
wine_user tovik-setup
cp "$SETUP" "$USER_DIR/tovik-setup.exe"
chown "$USER_NAME:" "$USER_DIR/tovik-setup.exe"

DRIVE="$USER_DIR/prefix/drive_c"
PROFILE="$DRIVE/users/$USER_NAME"
INSTALLED="$PROFILE/AppData/Local/Programs/Tovik"
INSTALLED_WIN="C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\Tovik"
DESKTOP='HKCU\Control Panel\Desktop'
UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovik'

# Runs a program of the prefix as the user and waits until every process of
# the prefix has ended (an uninstaller goes on in a copy of itself).
run_as_user() {
    local code=0
    as_user wine "$@" >"$WORK/run.out" 2>&1 || code=$?
    timeout 60 runuser -u "$USER_NAME" -- env WINEPREFIX="$USER_DIR/prefix" wineserver -w ||
        fail "$*: the prefix's programs did not end within 60 s"
    [ "$code" -eq 0 ] || fail "$* exited with $code: $(cat "$WORK/run.out")"
}

# The value $2 of the key $1, as reg.exe shows it; empty when there is none.
reg_value() {
    as_user wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }' || true
}

# Every file and folder of drive C: but the temporary files' folder, which
# the programs of the prefix use as they run.
snapshot() {
    (cd "$DRIVE" && find . \( -path "./users/$USER_NAME/AppData/Local/Temp" -o -path "./users/$USER_NAME/Temp" \) -prune -o -print | sort) >"$1"
}

# A screen saver the user had selected before.
as_user wine reg add "$DESKTOP" /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1 ||
    fail "cannot select a screen saver before the install"
as_user wineserver -w
snapshot "$WORK/before.txt"

# Installed silently: the package's files, exactly, and the uninstaller.
run_as_user "$USER_DIR/tovik-setup.exe" /S
[ -d "$INSTALLED" ] || fail "nothing in $INSTALLED_WIN: $(find "$PROFILE/AppData/Local" -maxdepth 2)"
(cd "$PACKAGE" && find . -type f | sort) >"$WORK/package.txt"
(cd "$INSTALLED" && find . -type f ! -name uninstall.exe | sort) >"$WORK/installed.txt"
diff "$WORK/package.txt" "$WORK/installed.txt" >"$WORK/files.diff" ||
    fail "the installed files are not the package's: $(cat "$WORK/files.diff")"
while read -r file; do
    cmp -s "$PACKAGE/$file" "$INSTALLED/$file" || fail "$file is not the package's"
done <"$WORK/package.txt"
[ -f "$INSTALLED/uninstall.exe" ] || fail "no uninstall.exe"
[ "$(reg_value "$DESKTOP" SCRNSAVE.EXE)" = "$INSTALLED_WIN\\tovik.scr" ] ||
    fail "SCRNSAVE.EXE is \"$(reg_value "$DESKTOP" SCRNSAVE.EXE)\", not the installed tovik.scr"
[ "$(reg_value "$UNINSTALL" UninstallString)" = "\"$INSTALLED_WIN\\uninstall.exe\"" ] ||
    fail "the Apps list has no uninstaller: \"$(reg_value "$UNINSTALL" UninstallString)\""
[ "$(reg_value "$UNINSTALL" DisplayName)" = "Tovik screen saver" ] || fail "the Apps list does not name Tovik"
echo "ok: the setup installs the package's files in %LOCALAPPDATA%\\Programs\\Tovik, selects the saver and lists its uninstaller"

# The saver from its installed place: drawn, and moving.
(cd "$INSTALLED" && as_user wine tovik.scr /s) 2>"$WORK/saver.err" &
SAVER_PID=$!
SAVER_START=(fail "the installed saver did not start")
wait_window "${SCREEN_SIZE}+0+0"
wait_drawn
cp "$WORK/shot.png" "$WORK/first.png"
tries=0
until screenshot "$WORK/shot.png" && [ "$(compare -metric AE "$WORK/first.png" "$WORK/shot.png" null: 2>&1 || true)" != 0 ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "the installed saver does not move within 10 s"
    sleep 0.1
done
xdotool key space
expect_exit 0
as_user wineserver -w
# What it said of its data, if anything, in its log
# (%LOCALAPPDATA%\Tovik\tovik.log): Windows draws none of the demo's PNG
# frames, and says so when that effect comes up; nothing else.
LOG="$PROFILE/AppData/Local/Tovik/tovik.log"
if [ -e "$LOG" ] && grep -v 'tovik: TOVIK\\orb\\orb[0-9]*\.png cannot be read as a frame: it is a PNG file' "$LOG"; then
    fail "the installed saver misses data: $(cat "$LOG")"
fi
echo "ok: /s from the installed place animates"

# The user's own settings, and a file of the user's in the program's folder.
mkdir -p "$PROFILE/AppData/Roaming/Tovik"
printf '[Tovik]\r\nCurrent=demo\r\n' >"$PROFILE/AppData/Roaming/Tovik/tovik.ini"
printf '[Index]\r\n' >"$INSTALLED/TOVIK/mine.seq"
chown -R "$USER_NAME:" "$PROFILE/AppData/Roaming/Tovik" "$INSTALLED/TOVIK/mine.seq"
run_as_user "$INSTALLED/uninstall.exe" /S
snapshot "$WORK/after.txt"
{
    cat "$WORK/before.txt"
    printf '%s\n' "./users/$USER_NAME/AppData/Roaming/Tovik" "./users/$USER_NAME/AppData/Roaming/Tovik/tovik.ini" \
        "./users/$USER_NAME/AppData/Local/Programs/Tovik" "./users/$USER_NAME/AppData/Local/Programs/Tovik/TOVIK" \
        "./users/$USER_NAME/AppData/Local/Programs/Tovik/TOVIK/mine.seq"
    # The saver's log is the user's, as their settings are.
    [ -e "$LOG" ] && printf '%s\n' "./users/$USER_NAME/AppData/Local/Tovik" "./users/$USER_NAME/AppData/Local/Tovik/tovik.log"
    [ -d "$PROFILE/AppData/Local/Programs" ] && ! grep -qx "./users/$USER_NAME/AppData/Local/Programs" "$WORK/before.txt" &&
        echo "./users/$USER_NAME/AppData/Local/Programs"
} | sort -u >"$WORK/expected.txt"
diff "$WORK/expected.txt" "$WORK/after.txt" >"$WORK/left.diff" ||
    fail "the uninstaller did not remove exactly what was installed: $(cat "$WORK/left.diff")"
[ "$(reg_value "$DESKTOP" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr' ] ||
    fail "SCRNSAVE.EXE is \"$(reg_value "$DESKTOP" SCRNSAVE.EXE)\", not the saver selected before"
as_user wine reg query "$UNINSTALL" >/dev/null 2>&1 && fail "the Apps list still has Tovik"
echo "ok: the uninstaller removes what it installed, keeps the user's files, and selects the saver of before"

# Asked to, it removes the user's own settings too.
rm "$INSTALLED/TOVIK/mine.seq"
rmdir "$INSTALLED/TOVIK" "$INSTALLED"
run_as_user "$USER_DIR/tovik-setup.exe" /S
run_as_user "$INSTALLED/uninstall.exe" /S /REMOVEUSERDATA
snapshot "$WORK/after.txt"
grep -v "^./users/$USER_NAME/AppData/Local/Programs\$" "$WORK/after.txt" >"$WORK/after-all.txt" || true
diff "$WORK/before.txt" "$WORK/after-all.txt" >"$WORK/left.diff" ||
    fail "/REMOVEUSERDATA: what is left differs from before the install: $(cat "$WORK/left.diff")"
echo "ok: /REMOVEUSERDATA removes the user's %APPDATA%\\Tovik too"
