# Installed under any folder name, the saver finds its files: under
# C:\Program Files\ in a folder named in Cyrillic and Japanese letters (the
# manifest's UTF-8 code page carries them through the program's ANSI calls),
# and in a folder whose program path is longer than the program's 255
# characters, yet within the platform's 260 (the program is given the short
# names of that path).
source "$(dirname "$0")/lib.sh"

# Runs the saver installed in the folder $1 of drive C: it draws the demo,
# and a key ends it with exit code 0.
expect_animates() {
    local folder=$1
    HOME_DIR="$WINEPREFIX/drive_c/$folder"
    mkdir -p "$HOME_DIR"
    cp -r "$PACKAGE/tovik.scr" "$PACKAGE/tovik.ini" "$PACKAGE/TOVIK" "$HOME_DIR/"
    start_saver /s
    wait_window "${SCREEN_SIZE}+0+0"
    wait_drawn
    xdotool key space
    expect_exit 0
}

expect_animates "Program Files/Тест 日本 Tovik"
rm -rf "$WINEPREFIX/drive_c/Program Files/Тест 日本 Tovik"
echo "ok: the demo is drawn from C:\\Program Files\\Тест 日本 Tovik"

# C:\ and the folder, then \tovik.scr: 258 characters.
long="Tovik"
while [ ${#long} -lt 245 ]; do long="$long/a folder of Tovik's with a long name"; done
long=${long:0:245}
expect_animates "$long"
rm -rf "$WINEPREFIX/drive_c/Tovik"
echo "ok: the demo is drawn from C:\\${long//\//\\}\\tovik.scr, $((3 + ${#long} + 10)) characters"
