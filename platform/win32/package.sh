#!/usr/bin/env bash
# Builds tovik.scr for one target and lays the package out: tovik.scr,
# tovik.ini and TOVIK\ in PACKAGE_DIR, and the same zipped by CPack as
# build-win/ZIP_NAME.zip.
# Usage: package.sh x86_64|i686 PACKAGE_DIR ZIP_NAME JOBS
set -euo pipefail
arch=${1:?x86_64 or i686}
package=${2:?the package folder}
zip=${3:?the name of the zip}
jobs=${4:-4}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$package"
package=$(cd "$package" && pwd)
tree="$root/build-win/cmake/$arch"
cmake -S "$root/platform/win32" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/platform/win32/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTOVIK_PACKAGE_DIR="$package" -DTOVIK_PACKAGE_NAME="$zip" >/dev/null
MAKEFLAGS= cmake --build "$tree" -j "$jobs" -- --no-print-directory
(cd "$tree" && cpack -G ZIP >/dev/null)
cp "$tree/$zip.zip" "$root/build-win/$zip.zip"
echo "$arch: $package/tovik.scr, $root/build-win/$zip.zip"
