#!/usr/bin/env bash
# Installs the Debian packages Tovik needs, quickly when they are there.
#   tools/install-deps.sh run    what building and running the saver needs
#   tools/install-deps.sh test   that and everything the tests, the tools'
#                                checks, the Windows build and the package need
#                                (the default)
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config make
  libsdl2-dev libpng-dev libgif-dev libxrandr-dev libxrender-dev libxext-dev
  libwayland-dev wayland-protocols libxkbcommon-dev libglib2.0-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils x11-apps imagemagick tmux zenity
  clang-format clang-tidy clang libclang-rt-14-dev llvm
  sway swayidle weston grim wtype mutter dbus-daemon python3-gi
  xscreensaver xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  mingw-w64 wine64 wine wine32:i386
  lintian devscripts fakeroot file zip unzip hyperfine
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# wine32, which runs the 32-bit Windows build, comes from the i386
# architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
# Another install on the machine (an unattended upgrade) is waited for, not
# taken for a failure.
apt=(apt-get -o DPkg::Lock::Timeout=600)
$sudo "${apt[@]}" update -qq
$sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
