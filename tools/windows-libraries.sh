#!/usr/bin/env bash
# Debian's own sources of libpng and giflib, which the Windows build of the
# author's tools cross-compiles (platform/win32/libraries.cmake): Debian 12
# ships zlib for mingw-w64 (libz-mingw-w64-dev) but neither of these.
#   tools/windows-libraries.sh           fetches and unpacks them once, into
#                                        the cache folder below
#   tools/windows-libraries.sh --folder  prints that folder
# The sources come through apt-get source from Debian's archive on the
# mirror and suites this machine's apt already uses, as deb-src entries of
# a list of this script's own (the machine's lists are left alone): apt
# checks each file's hash against the archive's signed index, and
# dpkg-source unpacks them with Debian's patches. Once unpacked, the
# Windows build needs no network.
set -euo pipefail
folder=${TOVIK_WINDOWS_LIBRARIES:-${XDG_CACHE_HOME:-$HOME/.cache}/tovik/windows-libraries}
if [ "${1:-}" = --folder ]; then
    echo "$folder"
    exit 0
fi
packages=(libpng1.6 giflib)
# Each package's unpacked tree is PACKAGE/ with a stamp beside it, written
# last: a fetch cut short is made again.
complete=1
for p in "${packages[@]}"; do
    [ -f "$folder/$p.unpacked" ] || complete=0
done
[ $complete -eq 1 ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/fetched" "$folder"
# The sites and suites of Debian's archive that apt uses here, as source
# entries; apt verifies their indexes with the keys it trusts.
apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT) $(ORIGIN)' 2>/dev/null |
    awk '$4 == "Debian" { print "deb-src", $1, $2, $3 }' | sort -u >"$work/sources.list"
if [ ! -s "$work/sources.list" ]; then
    echo "windows-libraries.sh: apt uses no Debian archive here, so no Debian source package can be had" >&2
    exit 1
fi
apt=(apt-get -q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)")
log="$work/log"
if ! "${apt[@]}" update >"$log" 2>&1 ||
    ! (cd "$work/fetched" && "${apt[@]}" source --download-only "${packages[@]}") >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "windows-libraries.sh: apt-get could not fetch the sources of ${packages[*]} (its last lines above)" >&2
    exit 1
fi
for p in "${packages[@]}"; do
    dsc=$(ls "$work/fetched/${p}"_*.dsc)
    rm -rf "${folder:?}/$p" "$folder/$p.unpacked"
    if ! dpkg-source -x "$dsc" "$folder/$p" >>"$log" 2>&1; then
        tail -n 20 "$log" >&2
        echo "windows-libraries.sh: dpkg-source could not unpack $dsc" >&2
        exit 1
    fi
    basename "$dsc" .dsc >"$folder/$p.unpacked"
done
rm -f "$folder"/*.orig.tar.* "$folder"/*.debian.tar.*
echo "Unpacked Debian's sources of ${packages[*]} in $folder"
