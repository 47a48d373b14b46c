#!/usr/bin/env bash
# `make check` from a fresh clone inside a minimal Debian 12, so that a step
# the README's set-up promise relies on but scripts/setup-deps.sh does not
# install shows up here first. Root only (debootstrap and chroot).
#
#   scripts/check-fresh.sh [--keep] [--shell] [--ccache] [-- COMMAND...]
#
# The base system (debootstrap --variant=minbase, then git and make, nothing
# else) is made once from the Debian source apt uses on this machine and kept
# in $QH_FRESH_CACHE (default /var/cache/quillhaven/check-fresh); each run
# copies it, clones the committed HEAD of this repository into the copy with
# the copy's own git, runs `make check` there (or COMMAND, in the clone) and
# prints the time it took. --keep leaves the copy for a look afterwards (its
# path is printed); --shell opens a shell in it after the run. --ccache lends
# the run this machine's compiler cache (ccache comes from setup-deps.sh in the
# copy too): every header and library must still be installed there, but the
# time is then not a cold build's. The clone sits at this repository's own path
# inside the copy, so that the cache's entries match.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${QH_FRESH_CACHE:-/var/cache/quillhaven/check-fresh}
suite=bookworm
keep=0
shell=0
ccache=0
command=(make check)
while [ $# -gt 0 ]; do
  case $1 in
    --keep) keep=1 ;;
    --shell) shell=1; keep=1 ;;
    --ccache) ccache=1 ;;
    --) shift; command=("$@"); break ;;
    *) echo "check-fresh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh: needs root (debootstrap, chroot)" >&2
  exit 1
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

# The Debian archives apt reads here, as "URL SUITE" pairs: the main suite first
# (debootstrap's mirror), then updates and security.
debian_sources() {
  apt-cache policy | awk '
    /^ *[0-9]+ [a-z]+:\/\// { url = $2; split($3, s, "/"); suite = s[1]; next }
    /^ *release / { if (/o=Debian/ && url != "") print url, suite; url = "" }' | sort -u
}
mapfile -t sources < <(debian_sources | grep -E " ${suite}(-updates|-security)?$" || true)
mirror=""
for s in "${sources[@]}"; do
  if [ "${s#* }" = "$suite" ]; then mirror=${s% *}; fi
done
if [ -z "$mirror" ]; then
  echo "check-fresh: apt here reads no Debian $suite archive (apt-get update first?)" >&2
  exit 1
fi

base=$cache/$suite-minbase
if [ ! -f "$base/.complete" ]; then
  echo "check-fresh: making the base system from $mirror (once; kept in $base)"
  rm -rf "$base"
  mkdir -p "$cache"
  debootstrap --variant=minbase --include=git,make "$suite" "$base" "$mirror"
  : > "$base/etc/apt/sources.list"
  for s in "${sources[@]}"; do
    echo "deb ${s% *} ${s#* } main" >> "$base/etc/apt/sources.list"
  done
  touch "$base/.complete"
fi

root=$(mktemp -d "$cache/run.XXXXXX")
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true; done
  if [ "$keep" -eq 1 ]; then
    echo "check-fresh: kept $root"
  elif findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "check-fresh: something is still mounted under $root; left it there" >&2
  else
    rm -rf "$root"
  fi
}
trap cleanup EXIT
cp -a "$base/." "$root/"
rm -f "$root/.complete"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"; mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys"; mounted+=("$root/sys")
# debootstrap made the device nodes; the host's /dev is never bound in.
mkdir -p "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"; mounted+=("$root/dev/pts")
mount -t tmpfs tmpfs "$root/dev/shm"; mounted+=("$root/dev/shm")

env=(HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
if [ "$ccache" -eq 1 ]; then
  command -v ccache >/dev/null || { echo "check-fresh: --ccache, but there is no ccache here" >&2; exit 1; }
  cache_dir=$(ccache -k cache_dir)
  mkdir -p "$root$cache_dir"
  mount --bind "$cache_dir" "$root$cache_dir"; mounted+=("$root$cache_dir")
  env+=(CCACHE_DIR="$cache_dir" CCACHE_BASEDIR="$(ccache -k base_dir)" CCACHE_MAXSIZE="$(ccache -k max_size)")
  [ "$(ccache -k hash_dir)" = false ] && env+=(CCACHE_NOHASHDIR=1)
fi
in_root() {
  chroot "$root" /usr/bin/env -i "${env[@]}" "$@"
}

# The committed HEAD only: what a newcomer's clone holds.
rev=$(git -C "$here" rev-parse HEAD)
git -C "$here" bundle create "$root/tmp/quillhaven.bundle" HEAD 2>/dev/null
clone=$here
mkdir -p "$root$(dirname "$clone")"
in_root git clone -q /tmp/quillhaven.bundle "$clone"
in_root git -C "$clone" -c advice.detachedHead=false checkout -q --detach "$rev"

printf -v shown '%q ' "${command[@]}"
echo "check-fresh: $shown in a fresh clone of $rev, Debian $suite minbase ($root)$([ "$ccache" -eq 0 ] || echo ', with this machine'"'"'s ccache')"
start=$(date +%s)
status=0
in_root /bin/bash -c "cd '$clone' && $shown" || status=$?
took=$(($(date +%s) - start))
printf 'check-fresh: %s took %d s (%dm%02ds), exit %d; load now:%s\n' \
  "${command[*]}" "$took" $((took / 60)) $((took % 60)) "$status" "$(uptime | sed 's/.*load average://')"
if [ "$shell" -eq 1 ]; then
  in_root /bin/bash -c "cd '$clone' && exec bash -i" || true
fi
exit "$status"
