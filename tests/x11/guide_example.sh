# The worked example of docs/sequences.md, run verbatim as its reader would,
# with the package's commands on the PATH (the build installed into a folder
# of the test's), for a user whose own ~/.config/tovik/tovik.ini names another
# sequence: every command does what the guide says it does, and the saver,
# in a window and full screen, shows the dot.
source "$(dirname "$0")/lib.sh"

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.out" 2>&1 || fail "the install failed: $(cat "$WORK/install.out")"
# The installed program with the test's observers, which tell what it shows.
cp "$TOVIK" "$PREFIX/libexec/xscreensaver/tovik"
export PATH="$PREFIX/bin:$PATH"
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME/tovik"
printf '[Tovik]\r\nCurrent=demo\r\n' >"$XDG_CONFIG_HOME/tovik/tovik.ini"

# The saver as the guide runs it: it shows the 64x64 dot, in one of its four
# oranges, and ends as the guide says (Escape in the window, a key full screen).
try_saver() {
    xdotool mousemove 0 0
    SAVER_EXE=tovik start_saver "$@"
    wait_presents 10
    kill -STOP "$SAVER_PID"
    sleep 0.1
    read -r x y w h frame presents first <"$WORK/state"
    screenshot "$WORK/shot.png"
    kill -CONT "$SAVER_PID"
    [ "$w $h" = "64 64" ] || fail "tovik $* shows a ${w}x$h frame, not the 64x64 dot: $(cat "$WORK/state")"
    convert "$WORK/shot.png" -depth 8 txt:- >"$WORK/shot.txt"
    grep -qiE "#FF(96|B4|D2|F0)00" "$WORK/shot.txt" ||
        fail "tovik $* shows none of the dot's oranges"
    case " $* " in
        *" --window "*) xdotool key Escape ;;
        *) xdotool key space ;;
    esac
    expect_exit 0
    echo "ok: tovik $* shows the dot"
}

python3 "$(dirname "$0")/guide_example.py" "$(dirname "$0")/../../docs/sequences.md" >"$WORK/example.sh"
source "$WORK/example.sh"
[ -f ~/tovik-try/rec/pass-000200.png ] && [ -f ~/tovik-try/rec/final.png ] ||
    fail "tovik-record wrote no rec/pass-000200.png and rec/final.png: $(ls ~/tovik-try/rec)"
echo "ok: the guide's worked example gives what the guide says"
