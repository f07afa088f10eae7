#!/usr/bin/env bash
# clang-tidy over every C++ file the build compiles, with the checks chosen
# in .clang-tidy (make tidy). Lists each finding once, as FILE:LINE: message
# [check], and fails when there is any.
#   tools/ci/tidy.sh BUILD_DIR JOBS
# BUILD_DIR must be configured (its compile_commands.json names the files
# and their flags); nothing needs to be built.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
jobs=${2:-4}
run_clang_tidy=${RUN_CLANG_TIDY:-run-clang-tidy}
if ! command -v "$run_clang_tidy" >/dev/null; then
    echo "tidy: $run_clang_tidy is not installed (make deps installs clang-tidy)" >&2
    exit 2
fi
if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy: $build/compile_commands.json is missing: configure $build with cmake first" >&2
    exit 2
fi

log=$build/tidy.log
# The headers wayland-scanner makes from the protocols' XML, which the
# Wayland backend and the tests' own compositor include: made first, as a
# configured tree has none yet.
for target in tovik_wayland_protocols tovik_wayland_server_protocols tovik_fake_input_protocol; do
    if [[ -d $build/CMakeFiles/$target.dir ]]; then
        cmake --build "$build" --target "$target" -j "$jobs" >/dev/null
    fi
done
# Every file of the repository that the build compiles, but for the code
# made in the build folder itself.
root=$(pwd)
built=$(cd "$build" && pwd)
"$run_clang_tidy" -p "$build" -j "$jobs" -quiet "^$root/(?!${built#"$root"/}/)" >"$log" 2>&1 || true

# The findings, each once (a header's come once per file that includes it),
# without colours and with paths from the repository's root.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): ' |
    sed "s|^$root/||; s/: error: /: /; s/: warning: /: /" | sort -u || true)
# A file clang-tidy could not read at all (a compile error) is a finding too.
failed=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^Error while processing' | sort -u || true)

files=$(grep -c '"file"' "$build/compile_commands.json" || true)
if [[ -z $findings && -z $failed ]]; then
    echo "tidy: $files files, nothing found (checks: .clang-tidy)"
    exit 0
fi
[[ -n $findings ]] && echo "$findings"
[[ -n $failed ]] && echo "$failed"
count=$(printf '%s\n' "$findings" | grep -c . || true)
echo "tidy: $count findings in $files files (the whole log is $log)." \
    "Mend the code; where a check is wrong for one line, say why in a comment with" \
    "// NOLINT(check-name) on that line. The choice of checks is in .clang-tidy."
exit 1
