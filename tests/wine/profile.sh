# Our profile layer against the platform's own, under Wine: the table of
# tricky profile files (tests/kernel/profile_cases.h, which our layer's own
# tests hold it to) read and written through the platform's
# GetPrivateProfileString and WritePrivateProfileString by profile_probe.exe.
# Every read must give what ours gives, and every write must read back what
# ours reads back, unless the difference is explained below. The bytes a
# write leaves differ by design: the platform rewrites the whole file in its
# own layout, ours changes only the line it writes. The table of cases and
# results goes to BINARY_DIR/wine/profiles.md (profiles-i686.md for the i686
# image).
source "$(dirname "$0")/lib.sh"

LIST="a list (null section or key) that is cut, or the default given for one, ends in one NUL under Wine and in two under ours, as the platform's documentation has it; the program asks for no list"
COMMENT="Wine finds a line beginning with ';' by its whole name as a key (though it lists none such); ours takes the line for a comment; the program asks for no key beginning with ';'"
declare -A EXPLAINED=(
    [CommentIsNoKey]=$COMMENT
    [IndentedCommentIsNoKey]=$COMMENT
    [KeyListFitsExactly]=$LIST
    [KeyListCutEndsInTwoNuls]=$LIST
    [KeyListSizeTwo]="a key list asked for with a buffer of two bytes: Wine gives the default, ours the empty list; the program asks for no list"
    [KeyListOfMissingSectionIsDefault]=$LIST
    [KeyListOfSectionWithoutKeysIsDefault]=$LIST
    [KeyListOfMissingFileIsDefault]=$LIST
    [SectionListCut]=$LIST
    [SectionListOfMissingFile]=$LIST
)

mkdir "$WORK/profiles"
cp "$WIN_TESTS/profile_probe.exe" "$WORK/profiles/"
(cd "$WORK/profiles" && wine profile_probe.exe) 2>&1 | tr -d '\r' >"$WORK/probe.out" ||
    fail "profile_probe.exe failed: $(cat "$WORK/probe.out")"
[ "$(grep -c '^read ' "$WORK/probe.out")" -gt 0 ] || fail "no cases read: $(cat "$WORK/probe.out")"

failures=0
same=0
explained=0
table="| case | call | result |"$'\n'"|---|---|---|"
while read -r kind name rest; do
    call=GetPrivateProfileString
    [ "$kind" = write ] && call=WritePrivateProfileString
    if [ "$rest" = same ] || [[ "$rest" == "same; file "* ]]; then
        result="same${rest#same}"
        same=$((same + 1))
    elif [ -n "${EXPLAINED[$name]:-}" ]; then
        result="differs (${rest#differs: }): ${EXPLAINED[$name]}"
        explained=$((explained + 1))
        echo "explained: $name: ${EXPLAINED[$name]}"
    else
        result="DIFFERENT: ${rest#differs: }"
        failures=$((failures + 1))
        echo "DIFFERENT: $kind $name: ${rest#differs: }" >&2
    fi
    table+=$'\n'"| $name | $call | ${result//|/\\|} |"
done <"$WORK/probe.out"
echo "$table" >"$BUILD/wine/profiles$REPORT_SUFFIX.md"
[ $failures -eq 0 ] || fail "$failures cases differ from our layer (table in $BUILD/wine/profiles$REPORT_SUFFIX.md)"
echo "ok: $same cases give the same effect as ours, $explained differ as explained (table in $BUILD/wine/profiles$REPORT_SUFFIX.md)"
