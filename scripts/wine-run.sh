#!/usr/bin/env bash
# Runs a Windows console program under wine without a display: a private wine
# folder (WINEPREFIX) inside the build folder, no debug chatter, no installers
# for Mono or Gecko. Exit status: the program's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
: "${QH_WINEPREFIX:?set QH_WINEPREFIX to the wine folder to use}"
export WINEPREFIX="$QH_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One process at a time creates the wine folder.
  flock "$WINEPREFIX/.init-lock" bash -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; }'
fi
exec wine "$@"
