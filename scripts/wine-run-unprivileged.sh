#!/usr/bin/env bash
# Runs a Windows console program under wine as a user who is not root, so that
# a read-only file refuses writes as it does on Windows (wine started by root
# writes through the read-only attribute). Started by root, the program runs
# as "nobody" in a wine folder of its own beside QH_WINEPREFIX; started by
# anyone else, as that user (scripts/wine-run.sh). Exit status: the program's.
#   scripts/wine-run-unprivileged.sh PROGRAM [ARGUMENT...]
#   scripts/wine-run-unprivileged.sh --wineserver [OPTION...]   that user's wine server
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
: "${QH_WINEPREFIX:?set QH_WINEPREFIX to the wine folder to use}"
if [ "$(id -u)" != 0 ]; then
  if [ "${1:-}" = --wineserver ]; then
    shift
    WINEPREFIX="$QH_WINEPREFIX" exec wineserver "$@"
  fi
  exec "$here/wine-run.sh" "$@"
fi
home="$QH_WINEPREFIX-nobody"
mkdir -p "$home"
chown 65534:65534 "$home"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home")
if [ "${1:-}" = --wineserver ]; then
  shift
  exec "${as_nobody[@]}" WINEPREFIX="$home/wineprefix" wineserver "$@"
fi
exec "${as_nobody[@]}" QH_WINEPREFIX="$home/wineprefix" "$here/wine-run.sh" "$@"
