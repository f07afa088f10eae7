#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tovik need.
# Idempotent and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev
  xvfb xauth xfonts-base xdotool x11-utils x11-apps imagemagick tmux zenity
  clang-format clang-tidy clang libclang-rt-14-dev llvm
  libgif-dev
  xscreensaver xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  mingw-w64 wine64 wine
  lintian devscripts fakeroot file zip unzip hyperfine
)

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
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
