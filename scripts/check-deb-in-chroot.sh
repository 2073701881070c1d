#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 and runs it there: debootstrap makes a minimal
# root (about 3 minutes here), apt-get installs the package with what it depends on and nothing that
# is only recommended (a few minutes), and the installed program analyses the bundled samples with
# /e and starts its window under the offscreen platform. Needs root and Debian's package mirror
# (MIRROR, else debootstrap's default); not part of the test run.
#
#   check-deb-in-chroot.sh [morvelin_<version>_<architecture>.deb]   (default: scripts/build-deb.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap, mount and chroot need it" >&2; exit 1; }
deb="${1:-}"
if [ -z "$deb" ]; then
  bash scripts/build-deb.sh >/dev/null
  deb="$(ls build-deb/morvelin_*.deb)"
fi
if ! command -v debootstrap >/dev/null; then
  apt-get update -q </dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap </dev/null
fi

root="$(mktemp -d /var/tmp/morvelin-root.XXXXXX)"
log="$root.log"
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root" "$log"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  tail -n 30 "$log" >&2
  exit 1
}
step() { echo "== $1 ($(date +%T))"; }
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

step "debootstrap --variant=minbase bookworm"
# shellcheck disable=SC2086  # no mirror argument at all when MIRROR is unset
debootstrap --variant=minbase bookworm "$root" ${MIRROR:-} >"$log" 2>&1 || fail "debootstrap failed"
mount -t proc proc "$root/proc"  # the program finds its data from /proc/self/exe
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/morvelin.deb"
mkdir -p "$root/tmp/samples" "$root/tmp/run"
cp data/samples/* "$root/tmp/samples/"

step "apt-get install ./$(basename "$deb")"
in_root apt-get update -q >>"$log" 2>&1 || fail "apt-get update failed"
in_root apt-get install -y -q --no-install-recommends /tmp/morvelin.deb >>"$log" 2>&1 || fail "the package did not install"
echo "$(in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' morvelin), $(in_root dpkg-query -W -f='${Status}\n' | grep -c ' installed$') packages in the root"

step "morvelin /tmp/samples /e"
status=0
in_root sh -c 'cd /tmp/run && HOME=/tmp/home morvelin /tmp/samples /e' >>"$log" 2>&1 || status=$?
[ "$status" -eq 255 ] || fail "the batch run ended with $status"
export_file="$root/tmp/run/morvelin-list.csv"
[ -f "$export_file" ] || fail "no export written"
media=$(find "$root/tmp/samples" -maxdepth 1 -type f ! -name '*.md' | wc -l)
rows=$(( $(grep -c $'\r$' "$export_file") - 1 ))
[ "$rows" -eq "$media" ] || fail "$rows rows for $media sample files"
grep -q -F '@=sz:"/usr/share/morvelin"' "$root/tmp/home/.config/morvelin/registry.txt" || fail "the data folder is not /usr/share/morvelin"
cut -d';' -f1-2,10-11 "$export_file" | tr -d '\r'

step "morvelin (the window, offscreen, for 10 seconds)"
status=0
in_root sh -c 'HOME=/tmp/home QT_QPA_PLATFORM=offscreen timeout 10 morvelin /tmp/samples' >"$log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the window ended with $status before it was stopped"
echo "installed and ran on a fresh Debian 12: $deb"
