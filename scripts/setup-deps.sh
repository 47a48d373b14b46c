#!/usr/bin/env bash
# Installs the Debian 12 packages Quillhaven needs to build, run and test,
# and only those that are missing. Runs apt-get as root, or through sudo.
#   scripts/setup-deps.sh            what make run, make check and the rest need
#   scripts/setup-deps.sh windows    that, and the Windows cross-build with wine
#                                    (make windows, make check-windows): large,
#                                    so only those targets ask for it
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  ccache                              # a repeat build compiles only what changed
  clang libclang-rt-14-dev            # fuzzers and sanitizer runtimes
  # libraries
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  zlib1g-dev                          # package reader: CRC-32 and gzip entries
  libisal-dev                         # the package CRC-32 at the speed of a read
  # window tests and screenshots
  xvfb xauth imagemagick
  # fonts: a CJK font, so Chinese never renders as boxes; both are the test
  # font set (tests/support/test_fonts.conf.in), the same on every machine
  fonts-dejavu-core fonts-wqy-zenhei
  # Qt's own texts in Chinese (file dialog, message box buttons)
  qt6-translations-l10n
  # the Debian package's checks (scripts/check-deb.sh)
  lintian
)

if [ "${1:-}" = windows ]; then
  packages+=(
    mingw-w64 g++-mingw-w64-x86-64-posix  # the compiler, posix thread model
    libz-mingw-w64-dev                    # zlib for Windows, linked in statically
    googletest                            # GoogleTest sources, built for Windows
    wine wine64                           # runs the tests
    xdotool                               # finds quillhaven.exe's window in the wine drive
    zip                                   # the Windows release archive
    nsis                                  # the Windows installer (make windows-installer)
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and I am not root and there is no sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: install them as root (apt-get install ${missing[*]}) and run again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
