#!/usr/bin/env bash
# Builds Tovik as Debian builds its packages: the compiler and linker flags
# come from dpkg-buildflags with every hardening feature on (fortified libc
# calls, strong stack protector, PIE, full RELRO with immediate binding).
#
# Usage: tools/hardening/build.sh BUILD_DIR [JOBS]
set -euo pipefail
build=${1:?the build folder}
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/../.."

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
# The build type None adds no flags of its own, as Debian's packaging does.
# Installing (and so the package) takes the targets built below, not
# everything the project can build.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DTOVIK_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$(flag CXXFLAGS) $(flag CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" >/dev/null
# What the checks and the package take: the saver, the author's tools, the
# GNOME idle watcher, and the installed manual pages and change log.
cmake --build "$build" -j "$jobs" --target tovik tovik-record tovik-check tovik-import \
    tovik-gnome-idle tovik_dist >/dev/null
