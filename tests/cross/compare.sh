#!/usr/bin/env bash
# The same answers on both systems: runs the Linux quillhaven-cli and the Windows
# one (under wine) on the same built fixtures and compares, byte for byte, what
# they print, how they exit and the files `set` leaves.
#   compare.sh LINUX_CLI WINDOWS_CLI_EXE MAKE_FIXTURES
# Needs QH_WINEPREFIX (see scripts/wine-run.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
linux_cli="$(realpath "$1")"
windows_cli="$(realpath "$2")"
make_fixtures="$(realpath "$3")"
wine_run="$here/../../scripts/wine-run.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/quillhaven-cross-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/fixtures" "$work/fixtures/folder.mrp"
"$make_fixtures" "$work/fixtures"
cd "$work/fixtures"
files=(*.mrp missing.mrp)

failures=0
checks=0

# Runs one program in `folder` with the arguments; keeps stdout, stderr and the status.
run() {  # system folder args...
  local system=$1 folder=$2
  shift 2
  local status=0
  if [ "$system" = linux ]; then
    (cd "$folder" && "$linux_cli" "$@") >"$work/$system.out" 2>"$work/$system.err" || status=$?
  else
    (cd "$folder" && "$wine_run" "$windows_cli" "$@") >"$work/$system.out" 2>"$work/$system.err" || status=$?
  fi
  echo "$status" >"$work/$system.status"
}

differs() {  # what
  echo "DIFFERS: $1"
  failures=$((failures + 1))
}

# Both print the same bytes and exit alike.
same_output() {  # args...
  checks=$((checks + 1))
  run linux "$work/fixtures" "$@"
  run windows "$work/fixtures" "$@"
  local what="quillhaven-cli ${*:1:2} ..."
  cmp -s "$work/linux.out" "$work/windows.out" || { differs "$what: standard output"; diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -10 || true; }
  cmp -s "$work/linux.err" "$work/windows.err" || { differs "$what: error output"; diff "$work/linux.err" "$work/windows.err" | head -10 || true; }
  cmp -s "$work/linux.status" "$work/windows.status" || differs "$what: exit status"
  [ -s "$work/linux.out" ] || [ -s "$work/linux.err" ] || differs "$what: printed nothing at all"
}

# Both change copies of the fixtures alike.
same_files_after() {  # args...
  checks=$((checks + 1))
  rm -rf "$work/linux" "$work/windows"
  cp -a "$work/fixtures" "$work/linux"
  cp -a "$work/fixtures" "$work/windows"
  run linux "$work/linux" "$@"
  run windows "$work/windows" "$@"
  local what="quillhaven-cli $*"
  [ ${#what} -gt 120 ] && what="${what:0:120}..."
  diff -r "$work/linux" "$work/windows" >/dev/null || { differs "$what: the files"; diff -r "$work/linux" "$work/windows" | head -5 || true; }
  cmp -s "$work/linux.out" "$work/windows.out" || { differs "$what: standard output"; diff "$work/linux.out" "$work/windows.out" | head -10 || true; }
  cmp -s "$work/linux.err" "$work/windows.err" || { differs "$what: error output"; diff "$work/linux.err" "$work/windows.err" | head -10 || true; }
  cmp -s "$work/linux.status" "$work/windows.status" || differs "$what: exit status"
  diff -r "$work/fixtures" "$work/linux" >/dev/null && differs "$what: changed nothing, so proves nothing" || true
}

same_files_after_set() {  # the options after the file names
  same_files_after set "${files[@]}" "$@"
}

same_output show --json "${files[@]}"
same_output show "${files[@]}"
same_output check --json "${files[@]}"
same_output list --json "${files[@]}"
same_output check package-typical.mrp package-wrong-crc.mrp package-cut.mrp
same_files_after_set --display-name "贪吃蛇 二" --app-id 0x7FFFFFFF --version -1
same_files_after_set --description $'第一行\n第二行' --author "作者" --code "" --truncate
same_files_after_set --internal-name "a-very-long-internal-name.mrp" --truncate
same_files_after extract package-typical.mrp -o out
same_files_after extract package-gbk-names.mrp -o out --raw
same_files_after fix-crc package-wrong-crc.mrp package-typical.mrp
same_output set "${files[@]}" --author "作者😀"
same_output set typical.mrp --app-id 12a

echo "compare: $checks comparisons on ${#files[@]} files, $failures differences"
[ "$failures" -eq 0 ]
