#!/usr/bin/env bash
# Runs one of the README's commands as a new user would: in a Debian 12
# bootstrapped from nothing but its minimal base and git, as root, with a
# clone of this checkout in /root (a home only root may enter), at
# TOVIK_FRESH_CLONE (default /root/tovik; a path with spaces works too). Everything
# the command needs must come from the repository's own scripts, so a
# package missing from tools/install-deps.sh fails here, however much the
# machine running this has installed.
#   tools/ci/fresh_debian.sh [COMMAND...]   (default: ./make.sh test)
# Needs root and debootstrap. The system is made from the Debian mirror
# this machine's apt uses, in a folder under /var/tmp (TOVIK_FRESH_DIR),
# and everything started in it is ended, and every mount of it undone, when
# the command ends, however it ends. Exits with the command's exit code.
set -euo pipefail
source="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -gt 0 ] || set -- ./make.sh test

[ "$(id -u)" -eq 0 ] || { echo "fresh_debian.sh: needs root (debootstrap and chroot)" >&2; exit 2; }
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends debootstrap >/dev/null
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
mounts=()
# Ends every process whose root is the new system (the Wine servers, X
# servers and compositors the tests left, if any did), then undoes the
# mounts, innermost first, and removes the system.
end_fresh_system() {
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

mount -t proc proc "$root/proc" && mounts+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounts+=("$root/sys")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounts+=("$root/dev")
mount -t tmpfs -o mode=755 tmpfs "$root/run" && mounts+=("$root/run")

clone=${TOVIK_FRESH_CLONE:-/root/tovik}
case "$clone" in /root/?*) ;; *) echo "fresh_debian.sh: TOVIK_FRESH_CLONE must lie in /root: $clone" >&2; exit 2 ;; esac
git clone -q --no-hardlinks "$source" "$root$clone"
chmod 700 "$root/root"

set +e
chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM="${TERM:-dumb}" CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c 'cd "$0" && exec "$@"' "$clone" "$@"
status=$?
set -e
echo "fresh Debian 12: \"$*\" exited with $status after $((SECONDS - started)) s in all"
exit "$status"
