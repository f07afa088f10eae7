#!/usr/bin/env bash
# Builds a configured build folder and runs its tests, showing only what
# matters: the build's output when it fails, one line per group of tests
# (kernel, gdi, user, program, sdl, x11...) with how many passed, failed and
# were skipped, and the whole output of every test that failed.
#   tools/ci/test.sh BUILD_DIR JOBS
# The full logs stay in BUILD_DIR/build.log and BUILD_DIR/test.log.
set -euo pipefail
build=$1
jobs=${2:-4}

if ! cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1; then
    echo "build failed in $build; its errors (the whole log is $build/build.log):"
    grep -E -A5 'error|Error|undefined reference' "$build/build.log" | head -n 80
    exit 1
fi
echo "build: $build built (log: $build/build.log)"

# The suite's own runtime and settings folders: a copy of Tovik that the
# user runs meanwhile (holding its lock in the user's runtime folder) and
# the user's own ~/.config/tovik never meet the tests.
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
mkdir -m 700 "$world/run" "$world/config"

set +e
(cd "$build" && XDG_RUNTIME_DIR="$world/run" XDG_CONFIG_HOME="$world/config" \
    ctest --output-on-failure -j "$jobs") >"$build/test.log" 2>&1
status=$?
set -e

# ctest's lines, without the start of each test and the pass of each: what
# is left are the failures with their output, the skipped tests and the
# summary. Groups are the test names' prefix before the first dot.
awk '
    /^ *Start +[0-9]+: / { next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
        name = $0
        sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
        group = name
        sub(/\..*/, "", group)
        if (!(group in seen)) { seen[group] = 1; order[++groups] = group }
        if ($0 ~ / Passed +[0-9.]+ sec$/) { passed[group]++; next }
        if ($0 ~ /Not Run|Skipped/) { skipped[group]++; next }
        failed[group]++
    }
    /^Test project / || /^$/ { next }
    { rest[++lines] = $0 }
    END {
        for (i = 2; i <= groups; i++)
            for (j = i; j > 1 && order[j - 1] > order[j]; j--) {
                t = order[j]; order[j] = order[j - 1]; order[j - 1] = t
            }
        for (i = 1; i <= groups; i++) {
            g = order[i]
            line = sprintf("%-10s %4d passed", g, passed[g])
            if (failed[g]) line = line sprintf(", %d FAILED", failed[g])
            if (skipped[g]) line = line sprintf(", %d skipped", skipped[g])
            print line
        }
        for (i = 1; i <= lines; i++) print rest[i]
    }
' "$build/test.log"
if ((status != 0)); then
    echo "tests failed in $build (the whole log is $build/test.log)"
    exit "$status"
fi

# A parameterised test without a name generator is named by its index: its
# name says nothing of the case.
unnamed=$(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | grep -E '/[0-9]+$' || true)
if [[ -n $unnamed ]]; then
    echo "tests named by a number, not by their case (give INSTANTIATE_TEST_SUITE_P a name" \
        "generator, as the other tests do):"
    echo "$unnamed" | head -n 20
    exit 1
fi

# Where everything the tests use was installed (a fresh system set up by
# tools/install-deps.sh), a test skipped for want of a tool means the
# installer missed a package: TOVIK_NO_SKIPS=1 makes that a failure.
if [[ ${TOVIK_NO_SKIPS:-} == 1 ]]; then
    skipped=$(sed -n 's/^\t*[0-9]* - \(.*\) (Skipped)$/\1/p' "$build/test.log")
    if [[ -n $skipped ]]; then
        echo "tests skipped where everything they need should be installed:"
        echo "$skipped"
        exit 1
    fi
fi
