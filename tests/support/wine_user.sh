# Sourced by the Wine tests (after tests/wine/lib.sh) that run Wine as an
# ordinary user, in a prefix of the user's own, as Windows users run
# programs without administrator rights.
#
# wine_user NAME: makes the user NAME (root only: the caller skips
# otherwise) and its prefix under $WORK/user, made by wineboot; as_user
# then runs a command as that user on the test's display, and the prefix's
# programs end with the test.
source "$(dirname "${BASH_SOURCE[0]}")/test_user.sh"

wine_user() {
    USER_NAME=$1
    make_test_user "$USER_NAME"
    chmod a+rx "$WORK"
    USER_DIR="$WORK/user"
    mkdir -p "$USER_DIR/home"
    cp "$XAUTHORITY" "$USER_DIR/xauth"
    chown -R "$USER_NAME:" "$USER_DIR"
    trap 'as_user wineserver -k 2>/dev/null || true; as_user wineserver -w 2>/dev/null || true; cleanup' EXIT
    as_user wine wineboot -i >"$WORK/wineboot.out" 2>&1 || fail "the user's prefix: $(cat "$WORK/wineboot.out")"
    as_user wineserver -w
}

as_user() {
    runuser -u "$USER_NAME" -- env -i PATH="$PATH" HOME="$USER_DIR/home" USER="$USER_NAME" \
        DISPLAY="$DISPLAY" XAUTHORITY="$USER_DIR/xauth" LC_ALL=C.UTF-8 \
        WINEPREFIX="$USER_DIR/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
