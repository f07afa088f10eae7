# `cmake --install` with a DESTDIR puts exactly the installed files in their
# places under the prefix and nothing anywhere else: the program (the build's,
# byte for byte) with its link in bin/, the demo data as data/ holds it, the
# settings dialog's XML, the manual, the desktop entry and the documents.
#
# Usage: bash layout.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE=${1:?the source folder}
BUILD=${2:?the build folder}
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >"$STAGE.log" 2>&1 || fail "the install failed: $(cat "$STAGE.log")"
rm -f "$STAGE.log"
[ "$(ls "$STAGE")" = usr ] || fail "the install wrote outside DESTDIR/usr: $(ls "$STAGE")"

# Everything but the demo data, which is compared with data/ below.
(cd "$STAGE/usr" && find . ! -type d ! -path './share/tovik/Tovik/*' -printf '%y %m %p %l\n' | sort) >"$STAGE/found"
cat >"$STAGE/wanted" <<'LIST'
f 644 ./share/applications/tovik-setup.desktop 
f 644 ./share/doc/tovik/README.md 
f 644 ./share/doc/tovik/changelog.gz 
f 644 ./share/doc/tovik/copyright 
f 644 ./share/man/man6/tovik.6.gz 
f 644 ./share/tovik/tovik.ini 
f 644 ./share/xscreensaver/config/tovik.xml 
f 755 ./libexec/xscreensaver/tovik 
l 777 ./bin/tovik ../libexec/xscreensaver/tovik
LIST
sort -o "$STAGE/wanted" "$STAGE/wanted"
diff "$STAGE/wanted" "$STAGE/found" >"$STAGE/diff" || fail "the installed files differ from the list (< wanted, > found):
$(cat "$STAGE/diff")"
cmp -s "$BUILD/tovik" "$STAGE/usr/libexec/xscreensaver/tovik" || fail "the installed program is not the build's"
diff -r "$SOURCE/data/tovik" "$STAGE/usr/share/tovik/Tovik" >/dev/null || fail "the installed demo differs from data/tovik"
cmp -s "$SOURCE/data/tovik.ini" "$STAGE/usr/share/tovik/tovik.ini" || fail "the installed tovik.ini differs from data/tovik.ini"
zcat "$STAGE/usr/share/man/man6/tovik.6.gz" | cmp -s - "$SOURCE/dist/man/tovik.6" || fail "the installed manual is not dist/man/tovik.6"
echo "ok: the install puts $(wc -l <"$STAGE/found") files and the demo in place, nothing else"
