#!/usr/bin/env bash
# Builds the Debian package from a configured and built folder (the hardened
# build: Debian's flags from dpkg-buildflags), lists its files and checks it
# with lintian, which must report no errors. Each step is bounded in time.
#
# Usage: tools/package/build.sh BUILD_DIR
set -euo pipefail
build=${1:?the build folder}
cd "$build"

rm -f tovik_*.deb
timeout 300 cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
deb=$(ls tovik_*.deb)
echo "package: $build/$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Suggests
dpkg-deb --contents "$deb" | awk '{ print "  " $1, $6, $7, $8 }'

# Errors fail the build; warnings and notes are shown. Lintian's remark that
# it runs as root (usual in CI) says nothing about the package.
echo "lintian:"
status=0
timeout 300 lintian --fail-on error --display-info "$deb" >lintian.out 2>&1 || status=$?
grep -v "^running with root privileges is not recommended!$" lintian.out >lintian.log || true
if [ $status -ne 0 ]; then
    sed 's/^/  /' lintian.log
    echo "lintian found errors in $deb (or did not finish)" >&2
    exit 1
fi
if [ -s lintian.log ]; then sed 's/^/  /' lintian.log; else echo "  (nothing to report)"; fi
