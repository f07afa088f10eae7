#!/usr/bin/env bash
# Builds tovik.scr for one target and lays the package out: tovik.scr,
# tovik.ini and TOVIK\ in PACKAGE_DIR, and the same zipped by CPack as
# build-win/ZIP_NAME.zip, and the setup program as
# build-win/SETUP_NAME.exe where makensis is installed.
# Usage: package.sh x86_64|i686 PACKAGE_DIR ZIP_NAME SETUP_NAME JOBS
set -euo pipefail
arch=${1:?x86_64 or i686}
package=${2:?the package folder}
zip=${3:?the name of the zip}
setup=${4:?the name of the setup program}
jobs=${5:-4}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$package"
package=$(cd "$package" && pwd)
tree="$root/build-win/cmake/$arch"
cmake -S "$root/platform/win32" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/platform/win32/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTOVIK_PACKAGE_DIR="$package" -DTOVIK_PACKAGE_NAME="$zip" \
    -DTOVIK_INSTALLER="$root/build-win/$setup.exe" >/dev/null
MAKEFLAGS= cmake --build "$tree" -j "$jobs" -- --no-print-directory
(cd "$tree" && cpack -G ZIP >/dev/null)
cp "$tree/$zip.zip" "$root/build-win/$zip.zip"
if [ -f "$root/build-win/$setup.exe" ]; then
    echo "$arch: $package/tovik.scr, $root/build-win/$zip.zip, $root/build-win/$setup.exe"
else
    echo "$arch: $package/tovik.scr, $root/build-win/$zip.zip (no setup program: makensis, of Debian's nsis, is not installed)"
fi
