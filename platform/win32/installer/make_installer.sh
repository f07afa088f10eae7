#!/usr/bin/env bash
# Builds the setup program of one architecture from the package folder with
# Debian's NSIS (makensis): tovik.nsi, with the lists of the package's files
# (tovik.scr, tovik.ini, TOVIK\ and the author's tools of PACKAGE_DIR, which
# may hold other things too) written here so that the uninstaller removes
# exactly those.
# Usage: make_installer.sh x86_64|i686 PACKAGE_DIR OUTPUT.exe WORK_DIR
set -euo pipefail
arch=${1:?x86_64 or i686}
package=${2:?the package folder}
output=${3:?the setup program to write}
work=${4:?a folder for the lists}
here=$(cd "$(dirname "$0")" && pwd)
package=$(cd "$package" && pwd)
mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"
mkdir -p "$work"
files="$work/files.nsh"
remove="$work/remove.nsh"
: >"$files"
: >"$remove"
# NSIS takes a name in double quotes, where $ begins a variable ($$ is one
# dollar sign); file names with a double quote are refused.
nsis_word() {
    case $1 in *'"'* | *'`'*) echo "make_installer.sh: cannot install a file named $1" >&2; exit 1 ;; esac
    printf '%s' "${1//\$/\$\$}"
}
cd "$package"
entries=(tovik.scr tovik.ini TOVIK tovik-check.exe tovik-import.exe tovik-record.exe)
while IFS= read -r -d '' dir; do
    dir=${dir#./}
    printf 'CreateDirectory "$INSTDIR\\%s"\n' "$(nsis_word "${dir//\//\\}")" >>"$files"
done < <(find "${entries[@]}" -type d -print0 | sort -z)
while IFS= read -r -d '' file; do
    file=${file#./}
    printf 'File "/oname=$INSTDIR\\%s" "%s"\n' "$(nsis_word "${file//\//\\}")" "$(nsis_word "$package/$file")" >>"$files"
    printf 'Delete "$INSTDIR\\%s"\n' "$(nsis_word "${file//\//\\}")" >>"$remove"
done < <(find "${entries[@]}" -type f -print0 | sort -z)
# Folders deepest first, each removed only when nothing else is in it.
while IFS= read -r -d '' dir; do
    dir=${dir#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "$(nsis_word "${dir//\//\\}")" >>"$remove"
done < <(find "${entries[@]}" -type d -print0 | sort -rz)
cd "$here"
makensis -V2 -NOCD -DARCH="$arch" -DOUTFILE="$output" -DICON="$here/../tovik.ico" -DFILES_NSH="$files" -DREMOVE_NSH="$remove" \
    "$here/tovik.nsi" >"$work/makensis.log" 2>&1 || { cat "$work/makensis.log" >&2; exit 1; }
