#!/usr/bin/env bash
# Checks that each executable given was built hardened: hardening-check (from
# Debian's devscripts) must find PIE, a stack protector, fortified libc
# calls, read-only relocations and immediate binding. A program that calls
# no libc function that has a fortified form passes that one item.
#
# Usage: tools/hardening/check.sh EXECUTABLE...
set -euo pipefail
status=0
for exe in "$@"; do
    if ! report=$(hardening-check --nocfprotection "$exe" 2>&1); then
        echo "$report" >&2
        echo "hardening-check: $exe is not built hardened" >&2
        status=1
    else
        echo "hardening-check: $exe: PIE, stack protector, fortify, RELRO, bind now"
    fi
done
exit $status
