# tovik --background under weston (headless), which has no layer-shell:
# one line on standard error names what is missing, exit code 2.
source "$(dirname "$0")/lib.sh"
start_weston headless
code=0
timeout 10 "$TOVIK" --background 2>"$WORK/saver.err" || code=$?
[ "$code" -eq 2 ] || fail "exit code $code, expected 2"
[ "$(wc -l <"$WORK/saver.err")" -eq 1 ] || fail "not one line: $(cat "$WORK/saver.err")"
grep -q "zwlr_layer_shell_v1" "$WORK/saver.err" ||
    fail "the line does not name the layer-shell: $(cat "$WORK/saver.err")"
echo "ok: without a layer-shell: $(cat "$WORK/saver.err")"
