#!/usr/bin/env bash
# The Windows release archive: quillhaven-<version>-win64.zip with both
# programs, the README in Chinese and English, and the licences (ours, and
# those of what the programs carry compiled in: the GNU C++ runtime, CLI11,
# nlohmann-json, the mingw-w64 runtime with winpthreads, zlib).
# Usage: windows-zip.sh WIN_BUILD
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
version="$(sed -n 's/^project(Quillhaven VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
name="quillhaven-$version-win64"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp "$build/app/quillhaven.exe" "$build/cli/quillhaven-cli.exe" "$stage/$name/"
# Notepad reads UTF-8 with a byte order mark and CR LF line ends.
to_windows_text() { printf '\xef\xbb\xbf'; sed 's/$/\r/'; }
sed "s/@VERSION@/$version/" "$here/desktop/windows/README.txt" | to_windows_text > "$stage/$name/README.txt"
{
  cat "$here/desktop/doc/copyright"
  for package in mingw-w64-common libz-mingw-w64; do
    printf '\n\n==== %s (compiled into both programs) ====\n\n' "$package"
    cat "/usr/share/doc/$package/copyright"
  done
} | to_windows_text > "$stage/$name/LICENCE.txt"
rm -f "$build/$name.zip"
(cd "$stage" && zip -q -X -r "$build/$name.zip" "$name")
echo "$build/$name.zip"
