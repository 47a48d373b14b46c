#!/usr/bin/env bash
# The Windows release archive: quillhaven-<version>-win64.zip with what
# scripts/windows-files.sh gathers.
# Usage: windows-zip.sh WIN_BUILD
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
version="$(bash "$here/windows-files.sh" "$build" "$stage/files")"
name="quillhaven-$version-win64"
mv "$stage/files" "$stage/$name"
rm -f "$build/$name.zip"
(cd "$stage" && zip -q -X -r "$build/$name.zip" "$name")
echo "$build/$name.zip"
