#!/usr/bin/env bash
# What a Windows user gets, whether from the archive or the installer: both
# programs, the README in Chinese and English, and the licences (ours, and
# those of what the programs carry compiled in: the GNU C++ runtime, CLI11,
# nlohmann-json, the mingw-w64 runtime with winpthreads, zlib), copied into
# the folder DEST. Prints the version.
# Usage: windows-files.sh WIN_BUILD DEST
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
dest="$2"
version="$(sed -n 's/^project(Quillhaven VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
mkdir -p "$dest"
cp "$build/app/quillhaven.exe" "$build/cli/quillhaven-cli.exe" "$dest/"
# Notepad reads UTF-8 with a byte order mark and CR LF line ends.
to_windows_text() { printf '\xef\xbb\xbf'; sed 's/$/\r/'; }
sed "s/@VERSION@/$version/" "$here/desktop/windows/README.txt" | to_windows_text > "$dest/README.txt"
{
  cat "$here/desktop/doc/copyright"
  for package in mingw-w64-common libz-mingw-w64; do
    printf '\n\n==== %s (compiled into both programs) ====\n\n' "$package"
    cat "/usr/share/doc/$package/copyright"
  done
} | to_windows_text > "$dest/LICENCE.txt"
echo "$version"
