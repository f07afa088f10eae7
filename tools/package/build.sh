#!/usr/bin/env bash
# Builds the Debian package from a configured and built folder (the hardened
# build: Debian's flags from dpkg-buildflags), lists its files and checks it
# with lintian, which must report no errors. Each step is bounded in time.
#
# Usage: tools/package/build.sh BUILD_DIR
set -euo pipefail
build=${1:?the build folder}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$build"

rm -f tovik_*.deb
timeout 300 cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
deb=$(ls tovik_*.deb)
echo "package: $build/$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Suggests
dpkg-deb --contents "$deb" | awk '{ print "  " $1, $6, $7, $8 }'

# The packaged program runs from the unpacked tree and finds the packaged
# data through its link in bin/: its setup, answered at a terminal, starts
# the user's settings from the packaged tovik.ini.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree/root"
"$tree/root/usr/bin/tovik" --version | grep -qx "SCRNSAVE: Tovik" || { echo "the packaged tovik --version does not say SCRNSAVE: Tovik" >&2; exit 1; }
printf 'y\nn\n' | env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$tree/config" XDG_RUNTIME_DIR="$tree" \
    timeout 60 script -qec "'$tree/root/usr/bin/tovik' /c" /dev/null >/dev/null
sed 's/Palette=256col/Palette=16col/' "$tree/root/usr/share/tovik/tovik.ini" | cmp -s - "$tree/config/tovik/tovik.ini" ||
    { echo "the packaged tovik /c did not start the user's settings from the packaged tovik.ini" >&2; exit 1; }
echo "the packaged program runs and finds its data: --version, /c"
# Stripped for the package, it is still the hardened build.
bash "$source_dir/tools/hardening/check.sh" "$tree/root/usr/libexec/xscreensaver/tovik"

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
