# The image tovik.scr as the desktop's screen-saver settings and the loader
# see it: a GUI program whose exports are the two window procedures by
# ordinal under their plain names, whose string 1 is the name the settings
# list, whose version information carries the module description, and
# which takes the three entries the port answers itself from no system DLL.
set -euo pipefail
PACKAGE=${1:?the folder holding tovik.scr}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
image="$PACKAGE/tovik.scr"
dump=$(x86_64-w64-mingw32-objdump -p "$image")

grep -q 'Subsystem.*(Windows GUI)' <<<"$dump" || fail "not a Windows GUI program"
grep -Eq '^Name[[:space:]]+[0-9a-f]+ TOVIK\.SCR$' <<<"$dump" || fail "the export table does not name the module TOVIK.SCR"
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump")
# The table lists each name with its ordinal less the base of 1.
grep -Eq '\[ +0\] WndProc$' <<<"$exports" || fail "WndProc is not export 1: $exports"
grep -Eq '\[ +1\] SaverWndProc$' <<<"$exports" || fail "SaverWndProc is not export 2: $exports"
[ "$(grep -Ec "\\[ +[0-9]+\\] " <<<"$exports")" -eq 2 ] || fail "exports other than the two window procedures: $exports"
grep -q 'Ordinal Base 1' <<<"$dump" || fail "the ordinals do not start at 1"

# Resources: a string table (type 6) and version information (type 16).
resources=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$dump")
grep -q 'Entry: ID: 0x000006' <<<"$resources" || fail "no string table"
grep -q 'Entry: ID: 0x000010' <<<"$resources" || fail "no version information"
strings -a -el "$image" | grep -qx 'Tovik' || fail "no string \"Tovik\""
strings -a -el "$image" | grep -qx 'SCRNSAVE: Tovik' || fail "no module description \"SCRNSAVE: Tovik\""

imports=$(sed -n '/The Import Tables/,/The Export Tables/p' <<<"$dump")
for name in CharToOemA CreateWindowExA GetSystemMetrics; do
    if grep -qw "$name" <<<"$imports"; then fail "$name is taken from a system DLL"; fi
done
for name in GetPrivateProfileStringA _lopen BitBlt CreateDIBitmap; do
    grep -qw "$name" <<<"$imports" || fail "$name is not taken from the system"
done
echo "ok: tovik.scr exports WndProc @1 and SaverWndProc @2 and lists itself as Tovik"
