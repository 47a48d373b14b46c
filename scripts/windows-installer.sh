#!/usr/bin/env bash
# The Windows installer: quillhaven-<version>-setup.exe in OUT (WIN_BUILD when
# not given), made with NSIS from desktop/windows/installer.nsi over what
# scripts/windows-files.sh gathers. VERSION stands in for the program's own
# version in the installer only (the tests' "older version" to upgrade from).
# Usage: windows-installer.sh WIN_BUILD [OUT [VERSION]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$(mkdir -p "${2:-$build}" && cd "${2:-$build}" && pwd)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
version="$(bash "$here/scripts/windows-files.sh" "$build" "$stage")"
version="${3:-$version}"
setup="$out/quillhaven-$version-setup.exe"
# The welcome and finish pages' picture: the program's icon on the window's own grey.
convert -size 164x314 xc:'#f0f0f0' "$here/desktop/icons/quillhaven-128.png" -gravity north -geometry +0+48 \
  -composite -type TrueColor BMP3:"$stage/welcome.bmp"
start=$SECONDS
# Warnings are errors: a missing language string or file must not pass.
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DFILES=$stage" "-DICON=$build/app/quillhaven.ico" "-DWELCOME=$stage/welcome.bmp" "-DOUTFILE=$setup" \
  "$here/desktop/windows/installer.nsi" >&2
echo "installer: $setup ($((SECONDS - start)) s)" >&2
echo "$setup"
