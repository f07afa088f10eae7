# The image tovik.scr as the desktop's screen-saver settings and the loader
# see it: a GUI program whose exports are the two window procedures by
# ordinal under their plain names, whose string 1 is the name the settings
# list, whose version information carries the module description, with the
# program's icon and a manifest (the user's own rights, the versions of
# Windows, per-monitor DPI awareness, the UTF-8 code page), and which takes
# the entries the port answers itself from no system DLL.
set -euo pipefail
PACKAGE=${1:?the folder holding tovik.scr}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
image="$PACKAGE/tovik.scr"
arch=${TOVIK_WINE_ARCH:-x86_64}
dump=$("$arch-w64-mingw32-objdump" -p "$image")

grep -q 'Subsystem.*(Windows GUI)' <<<"$dump" || fail "not a Windows GUI program"
grep -Eq '^Name[[:space:]]+[0-9a-f]+ TOVIK\.SCR$' <<<"$dump" || fail "the export table does not name the module TOVIK.SCR"
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump")
# The table lists each name with its ordinal less the base of 1.
grep -Eq '\[ +0\] WndProc$' <<<"$exports" || fail "WndProc is not export 1: $exports"
grep -Eq '\[ +1\] SaverWndProc$' <<<"$exports" || fail "SaverWndProc is not export 2: $exports"
[ "$(grep -Ec "\\[ +[0-9]+\\] " <<<"$exports")" -eq 2 ] || fail "exports other than the two window procedures: $exports"
grep -q 'Ordinal Base 1' <<<"$dump" || fail "the ordinals do not start at 1"

# Resources: a string table (type 6), version information (type 16), the
# icon's images (3) and their group (14), and the program's manifest (24,
# name 1).
resources=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$dump")
types=$(grep -E '^0[0-9a-f]+   Entry: ID:' <<<"$resources")
for type in 6:"string table" 10:"version information" 3:"icon image" e:"icon group" 18:"manifest"; do
    grep -q "Entry: ID: 0x0000$(printf '%02x' "0x${type%%:*}")," <<<"$types" || fail "no ${type#*:} (resource type 0x${type%%:*}): $types"
done
manifest=$(strings -a "$image" | sed -n '/<assembly /,/<\/assembly>/p')
[ -n "$manifest" ] || fail "no manifest text in the image"
for wanted in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' \
    '>PerMonitorV2<' '>true/pm<' '>UTF-8</activeCodePage>'; do
    grep -qF "$wanted" <<<"$manifest" || fail "the manifest lacks $wanted"
done
# The icon as the generator draws it: the committed file is what
# tovik-demo-art --icon writes, and it is in the image.
BUILD=${2:?the Linux build folder}
icon="$(dirname "$0")/../../platform/win32/tovik.ico"
drawn=$(mktemp)
trap 'rm -f "$drawn"' EXIT
"$BUILD/tovik-demo-art" --icon "$drawn" >/dev/null || fail "tovik-demo-art --icon failed"
cmp -s "$drawn" "$icon" || fail "$icon is not what tovik-demo-art --icon draws"
hex() { od -An -t x1 -v | tr -d ' \n'; }
# COUNT bytes of FILE from OFFSET, in hexadecimal.
hex_at() { od -An -t x1 -v -j "$2" -N "$3" "$1" | tr -d ' \n'; }
[ "$(hex_at "$icon" 0 6)" = 000001000500 ] || fail "$icon is not an icon of five images"
# Its directory: 16, 24, 32, 48 and 256 (written 0) pixels square, 32 bits
# a pixel.
sizes=""
for i in 0 1 2 3 4; do
    sizes+="$(hex_at "$icon" $((6 + 16 * i)) 8) "
done
[ "$sizes" = "1010000001002000 1818000001002000 2020000001002000 3030000001002000 0000000001002000 " ] ||
    fail "the icon's images are not 16, 24, 32, 48 and 256 pixels of 32 bits: $sizes"
# The image's icon group lists the five, each with its size in bytes and
# the number of its icon resource (1 to 5, as windres numbers them).
group=000001000500
for i in 0 1 2 3 4; do
    group+="$(hex_at "$icon" $((6 + 16 * i)) 12)0$((i + 1))00"
done
grep -qF "$group" < <(hex <"$image") || fail "the image's icon group does not list the five sizes"
# The largest is a PNG file, as Windows reads one of 256 pixels.
offset=$(od -An -t u4 -j $((6 + 16 * 4 + 12)) -N 4 "$icon" | tr -d ' ')
[ "$(hex_at "$icon" "$offset" 8)" = 89504e470d0a1a0a ] || fail "the 256 x 256 image is not a PNG file"
grep -qF "$(hex_at "$icon" "$offset" 256)" < <(hex <"$image") ||
    fail "the 256 x 256 PNG image is not in the image"
# Eight middle rows of the 16 x 16 image, the coin's colours, found whole.
grep -qF "$(hex_at "$icon" $((6 + 5 * 16 + 40 + 4 * 16 * 4)) $((4 * 16 * 8)))" \
    < <(hex <"$image") ||
    fail "the icon's images are not in the image"
strings -a -el "$image" | grep -qx 'Tovik' || fail "no string \"Tovik\""
strings -a -el "$image" | grep -qx 'SCRNSAVE: Tovik' || fail "no module description \"SCRNSAVE: Tovik\""

imports=$(sed -n '/The Import Tables/,/The Export Tables/p' <<<"$dump")
for name in CharToOemA CreateWindowExA GetSystemMetrics GetModuleFileNameA GetPrivateProfileStringA \
    WritePrivateProfileStringA _lopen MessageBoxA CreateDIBitmap PeekMessageA; do
    if grep -qw "$name" <<<"$imports"; then fail "$name is taken from a system DLL"; fi
done
for name in _lread BitBlt OutputDebugStringA WritePrivateProfileStringW GetModuleFileNameW; do
    grep -qw "$name" <<<"$imports" || fail "$name is not taken from the system"
done
echo "ok: the $arch tovik.scr exports WndProc @1 and SaverWndProc @2, lists itself as Tovik, and carries its icon and manifest"
