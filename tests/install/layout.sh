# `cmake --install` with a DESTDIR puts exactly the installed files in their
# places under the prefix and nothing anywhere else: the program (the build's,
# byte for byte) with its link in bin/, the author's tools and the GNOME idle
# watcher beside it, the demo
# data as data/ holds it, the settings dialog's XML, the manuals, the desktop
# entry and the documents (the guide to sequences among them).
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
f 644 ./share/doc/tovik/sequences.md 
f 644 ./share/man/man1/tovik-check.1.gz 
f 644 ./share/man/man1/tovik-gnome-idle.1.gz 
f 644 ./share/man/man1/tovik-import.1.gz 
f 644 ./share/man/man1/tovik-record.1.gz 
f 755 ./bin/tovik-check 
f 755 ./bin/tovik-gnome-idle 
f 755 ./bin/tovik-import 
f 755 ./bin/tovik-record 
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
for tool in tovik-import tovik-check tovik-record tovik-gnome-idle; do
    cmp -s "$BUILD/$tool" "$STAGE/usr/bin/$tool" || fail "the installed $tool is not the build's"
    zcat "$STAGE/usr/share/man/man1/$tool.1.gz" | cmp -s - "$SOURCE/dist/man/$tool.1" || fail "the installed manual of $tool is not dist/man/$tool.1"
done
# The installed tools read the installed data, found through the link to the
# program beside them.
"$STAGE/usr/bin/tovik-check" --no-user >"$STAGE.check" 2>&1 || fail "the installed tovik-check does not find the installed demo: $(cat "$STAGE.check")"
grep -q "sequence  Tovik/demo.seq" "$STAGE.check" || fail "the installed tovik-check read another sequence: $(cat "$STAGE.check")"
rm -f "$STAGE.check"
echo "ok: the install puts $(wc -l <"$STAGE/found") files and the demo in place, nothing else"
