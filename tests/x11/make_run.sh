# A newcomer's first command: in a fresh copy of the sources, on a machine
# that has the packages, `make run` builds the saver alone (none of the
# tests, tools or benchmarks) and shows the demo within 60 seconds; a key
# ends it.
source "$(dirname "$0")/lib.sh"

SOURCES=$(cd "$(dirname "$0")/../.." && pwd)
if ! git -C "$SOURCES" rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIP: the sources are not a git checkout"
    exit 77
fi
CLONE="$WORK/clone"
mkdir "$CLONE"
# The sources as a clone has them, with this checkout's changes.
(cd "$SOURCES" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$CLONE" 2>/dev/null) || fail "cannot copy the sources"
start=$(date +%s)
(cd "$CLONE" && make run JOBS="$(nproc)" >"$WORK/make.out" 2>&1; echo $? >"$WORK/make.rc") &
shown=""
while [ -z "$shown" ]; do
    [ -e "$WORK/make.rc" ] && fail "make run ended with $(cat "$WORK/make.rc") before the demo showed: $(tail -n 20 "$WORK/make.out")"
    [ $(($(date +%s) - start)) -le 60 ] || fail "make run showed nothing within 60 s: $(tail -n 20 "$WORK/make.out")"
    sleep 0.5
    screenshot "$WORK/shot.png"
    [ "$(max_value "$WORK/shot.png")" = 0 ] || shown=yes
done
echo "ok: make run showed the demo after $(($(date +%s) - start)) s"
xdotool key space
for i in $(seq 250); do [ -s "$WORK/make.rc" ] && break; sleep 0.02; done
[ "$(cat "$WORK/make.rc" 2>/dev/null)" = 0 ] || fail "make run ended with $(cat "$WORK/make.rc" 2>/dev/null) after a key"
built=$(find "$CLONE/build" -maxdepth 1 -type f -executable -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "tovik " ] || fail "make run built more than the saver: $built"
echo "ok: make run built the saver alone, and a key ended it"
