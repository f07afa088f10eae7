#!/usr/bin/env bash
# Installs the Debian packages Tovik needs, quickly when they are there.
#   tools/install-deps.sh make   make alone, for ./make.sh on a machine without it
#   tools/install-deps.sh run    what building and running the saver needs
#   tools/install-deps.sh test   that and everything the tests, the tools'
#                                checks, the Windows build and the package need
#                                (the default)
# Packages are installed without their Recommends, so each one a test uses
# is named here, also where Debian would bring it only as a Recommends.
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config make
  libsdl2-dev libpng-dev libgif-dev libxrandr-dev libxrender-dev libxext-dev
  libwayland-dev wayland-protocols libxkbcommon-dev libglib2.0-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils x11-apps imagemagick tmux zenity strace
  clang-format clang-tidy clang libclang-rt-14-dev llvm
  sway swayidle weston grim wtype mutter dbus-daemon python3 python3-gi
  kwin-wayland plasma-wayland-protocols
  xscreensaver xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  mingw-w64 wine64 wine wine32:i386 nsis
  # zlib for the Windows tools; their libpng and giflib are built from
  # Debian's sources (tools/windows-libraries.sh, below).
  libz-mingw-w64-dev
  # Wine's X11 driver loads these at run time (Recommends of libwine): RandR
  # for display modes and monitors, Xinerama, XInput, XRender and the rest,
  # for the 64-bit and the 32-bit Wine alike.
  libxrandr2 libxinerama1 libxi6 libxrender1 libxcursor1 libxcomposite1 libxfixes3 libxxf86vm1
  libxrandr2:i386 libxinerama1:i386 libxi6:i386 libxrender1:i386 libxcursor1:i386
  libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386
  lintian devscripts fakeroot file zip unzip hyperfine
)

case "${1:-test}" in
  make) packages=(make) ;;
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
# Debian's sources of libpng and giflib for the Windows tools, fetched once
# into the user's cache (the build of the Windows tools needs no network).
windows_libraries() {
  [ "${1:-test}" = test ] || return 0
  bash "$(dirname "$0")/windows-libraries.sh"
}
if [ ${#missing[@]} -eq 0 ]; then
  windows_libraries "${1:-test}"
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: these packages are missing and only root can install them (there is no sudo): ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# wine32, which runs the 32-bit Windows build, comes from the i386
# architecture: added for the tests only, since from then on every update
# of the machine fetches the i386 indexes too.
if [ "${1:-test}" = test ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
# Another install on the machine (an unattended upgrade) is waited for, not
# taken for a failure.
apt=(apt-get -o DPkg::Lock::Timeout=600)
# apt's and dpkg's many lines go to a log, shown when they fail.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! $sudo "${apt[@]}" update -qq >"$log" 2>&1 ||
  ! $sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "install-deps.sh: the installation failed (apt-get's last lines above)" >&2
  exit 1
fi
echo "Installed ${#missing[@]} packages and what they depend on."
windows_libraries "${1:-test}"
