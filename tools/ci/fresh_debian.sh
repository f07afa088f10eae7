#!/usr/bin/env bash
# Runs one of the README's commands as a new user would: in a Debian 12
# bootstrapped from nothing but its minimal base and git, as root, with a
# clone of this checkout in /root (a home only root may enter), at
# TOVIK_FRESH_CLONE (default /root/tovik; a path with spaces works too). Everything
# the command needs must come from the repository's own scripts, so a
# package missing from tools/install-deps.sh fails here, however much the
# machine running this has installed.
#   tools/ci/fresh_debian.sh               ./make.sh run (the demo on an X
#                                          server of this machine's, ended by
#                                          a key), then ./make.sh test
#   tools/ci/fresh_debian.sh COMMAND...    COMMAND alone
# Needs root and debootstrap. The system is made from the Debian mirror
# this machine's apt uses, in a folder under /var/tmp (TOVIK_FRESH_DIR),
# and everything started in it is ended, and every mount of it undone, when
# the command ends, however it ends. Exits with the command's exit code.
set -euo pipefail
source="$(cd "$(dirname "$0")/../.." && pwd)"

[ "$(id -u)" -eq 0 ] || { echo "fresh_debian.sh: needs root (debootstrap and chroot)" >&2; exit 2; }
# What this machine needs for it: debootstrap, and the X server, the key
# and the screenshot that watch the first command.
host_needs=()
for need in debootstrap:debootstrap Xvfb:xvfb xdpyinfo:x11-utils xdotool:xdotool import:imagemagick; do
    command -v "${need%%:*}" >/dev/null || host_needs+=("${need#*:}")
done
if [ ${#host_needs[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${host_needs[@]}" >/dev/null
fi

# The mirror and suites of this machine's apt for Debian's own archive:
# "SITE RELEASE" lines (bookworm, bookworm-updates, bookworm-security).
mapfile -t archives < <(apt-get indextargets --format '$(SITE) $(RELEASE) $(ORIGIN)' 2>/dev/null |
    awk '$3 == "Debian" && $2 ~ /^bookworm/ { print $1, $2 }' | sort -u)
mirror=http://deb.debian.org/debian
for archive in "${archives[@]}"; do
    case "$archive" in *" bookworm") mirror=${archive%% *} ;; esac
done

root=$(mktemp -d "${TOVIK_FRESH_DIR:-/var/tmp}/tovik-fresh.XXXXXX")
# The system's / is open to every user, as any system's is (mktemp made it
# root's alone).
chmod 755 "$root"
mounts=()
# Ends every process whose root is the new system (the Wine servers, X
# servers and compositors the tests left, if any did), then undoes the
# mounts, innermost first, and removes the system.
end_fresh_system() {
    # Whatever fails here, the command's own exit code stands.
    set +e
    local signal pid
    for signal in TERM KILL; do
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -"$signal" "$pid" 2>/dev/null
        done
        sleep 1
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" 2>/dev/null || true
    done
    if grep -qF " $root/" /proc/self/mounts; then
        echo "fresh_debian.sh: $root is still mounted; left in place" >&2
        return 0
    fi
    rm -rf "$root"
}
trap end_fresh_system EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

started=$SECONDS
echo "fresh Debian 12: bootstrapping minbase with git from $mirror into $root"
if ! debootstrap --variant=minbase --include=git bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1; then
    tail -20 "$root.debootstrap.log" >&2
    rm -f "$root.debootstrap.log"
    echo "fresh_debian.sh: debootstrap failed" >&2
    exit 1
fi
rm -f "$root.debootstrap.log"
echo "fresh Debian 12: bootstrapped in $((SECONDS - started)) s"

# The same suites as this machine's, from the same mirror.
{
    for archive in "${archives[@]}"; do echo "deb ${archive% *} ${archive#* } main"; done
    [ ${#archives[@]} -gt 0 ] || echo "deb $mirror bookworm main"
} >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# A chroot has no init to own services: packages that would start one at
# installation (dbus, for one) leave that to the tests, which start what
# they use themselves.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

# The system's / a mount point of its own, as a booted system's is: tests
# that make a mount namespace make its mounts private, which needs one.
mount --bind "$root" "$root" && mounts+=("$root")
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounts+=("$root/sys")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounts+=("$root/dev")
mount -t tmpfs -o mode=755 tmpfs "$root/run" && mounts+=("$root/run")

clone=${TOVIK_FRESH_CLONE:-/root/tovik}
case "$clone" in /root/?*) ;; *) echo "fresh_debian.sh: TOVIK_FRESH_CLONE must lie in /root: $clone" >&2; exit 2 ;; esac
git clone -q --no-hardlinks "$source" "$root$clone"
chmod 700 "$root/root"

# in_fresh COMMAND...: runs COMMAND in the clone, as root of the new system,
# with an environment as bare as a login's (and DISPLAY when it is set).
in_fresh() {
    chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM="${TERM:-dumb}" \
        CI="${CI:-}" ${DISPLAY:+DISPLAY="$DISPLAY"} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c 'cd "$0" && exec "$@"' "$clone" "$@"
}

if [ "$#" -gt 0 ]; then
    set +e
    in_fresh "$@"
    status=$?
    set -e
    echo "fresh Debian 12: \"$*\" exited with $status after $((SECONDS - started)) s in all"
    exit "$status"
fi

# The README's first command: the demo on an X server of this machine's
# (the new system's clients reach it by its abstract socket), ended by a
# key, with exit code 0, and no i386 architecture added.
fail() {
    echo "fresh Debian 12: FAIL: $*" >&2
    exit 1
}
source "$source/tests/support/x_server.sh"
start_x_server DISPLAY 70 "$root.xvfb.log" -screen 0 1280x720x24
export DISPLAY
trap 'kill "$DISPLAY_PID" 2>/dev/null || true; rm -f "$root.xvfb.log"; end_fresh_system' EXIT
phase=$SECONDS
in_fresh ./make.sh run >"$root.run.log" 2>&1 &
run_pid=$!
shown=""
while [ -z "$shown" ]; do
    kill -0 "$run_pid" 2>/dev/null || { tail -n 30 "$root.run.log" >&2; fail "./make.sh run ended before the demo showed"; }
    [ $((SECONDS - phase)) -le 900 ] || { tail -n 30 "$root.run.log" >&2; fail "./make.sh run showed nothing in 15 minutes"; }
    sleep 1
    max=$(import -window root png:- 2>/dev/null | convert png:- -format '%[max]' info: 2>/dev/null) || max=0
    [ "${max:-0}" = 0 ] || shown=yes
done
echo "fresh Debian 12: ./make.sh run showed the demo $((SECONDS - phase)) s after it started"
xdotool key space
set +e
wait "$run_pid"
status=$?
set -e
[ "$status" -eq 0 ] || { tail -n 30 "$root.run.log" >&2; fail "./make.sh run ended with $status after a key"; }
rm -f "$root.run.log"
[ -z "$(in_fresh dpkg --print-foreign-architectures)" ] ||
    fail "./make.sh run added an architecture: $(in_fresh dpkg --print-foreign-architectures)"
echo "fresh Debian 12: a key ended it with exit code 0, and no architecture was added"
kill "$DISPLAY_PID" 2>/dev/null || true
unset DISPLAY

# The README's second command, where no test may be skipped for a tool that
# is not there (the installer must have brought everything), and the frames
# the Wine tests compared with our graphics layer, for the 64-bit and the
# 32-bit screen saver.
phase=$SECONDS
set +e
in_fresh env TOVIK_NO_SKIPS=1 ./make.sh test
status=$?
set -e
for table in build/wine/frames.md build/wine/frames-i686.md; do
    [ -f "$root$clone/$table" ] && cat "$root$clone/$table"
done
echo "fresh Debian 12: ./make.sh test exited with $status after $((SECONDS - phase)) s ($((SECONDS - started)) s in all)"
exit "$status"
