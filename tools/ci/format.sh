#!/usr/bin/env bash
# The C++ sources in the repository's clang-format style (.clang-format).
#   tools/ci/format.sh check   lists the files that differ from it, with the
#                              lines that would change (make format-check)
#   tools/ci/format.sh apply   rewrites them in place (make format)
# The files are those git knows of, and new ones it does not ignore.
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=${1:-check}
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "format: $clang_format is not installed (make deps installs it)" >&2
    exit 2
fi

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    while read -r file; do [[ -f $file ]] && echo "$file"; done)

case $mode in
apply)
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "${JOBS:-4}" "$clang_format" -i
    echo "format: ${#files[@]} files in the clang-format style"
    ;;
check)
    mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
        xargs -0 -n 20 -P "${JOBS:-4}" "$clang_format" --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' |
        sort -u)
    if ((${#unformatted[@]} == 0)); then
        echo "format: ${#files[@]} files in the clang-format style"
        exit 0
    fi
    for file in "${unformatted[@]}"; do
        echo "format: $file is not in the clang-format style; it would change so:"
        "$clang_format" "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - |
            head -n 40 || true
    done
    echo "format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format;" \
        "'make format' rewrites them (or clang-format -i FILE)"
    exit 1
    ;;
*)
    echo "usage: $0 check|apply" >&2
    exit 2
    ;;
esac
