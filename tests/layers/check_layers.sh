#!/bin/bash
# Every #include between the project's folders points down the layers (or
# stays in its own layer), no face includes another, and no files include
# each other in a circle. Usage: check_layers.sh <source root>
set -euo pipefail
cd "$1"
edges=$(mktemp)
trap 'rm -f "$edges" "$edges.loops"' EXIT

find platform header package model ui window about faces app cli -type f \( -name '*.h' -o -name '*.cpp' \) | sort |
  xargs awk -v edges="$edges" '
    function rank(path) {
      if (path ~ /^platform\//) return 1
      if (path ~ /^(header|package)\//) return 2
      if (path ~ /^model\//) return 3
      if (path ~ /^ui\//) return 4
      if (path ~ /^(window|about)\//) return 5
      if (path ~ /^faces\//) return 6
      if (path ~ /^(app|cli)\//) return 7
      return 0
    }
    function face(path,  parts) { return path ~ /^faces\// ? (split(path, parts, "/") ? parts[2] : "") : "" }
    match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
      included = $0; sub(/^[^"]*"/, "", included); sub(/".*$/, "", included)
      if (system("test -f \"" included "\"") != 0) next  # a system or library header
      print FILENAME " " included >> edges
      if (rank(included) > rank(FILENAME)) { print "points up: " FILENAME " includes " included; failed = 1 }
      if (face(FILENAME) != "" && face(included) != "" && face(FILENAME) != face(included)) {
        print "one face includes another: " FILENAME " includes " included; failed = 1
      }
    }
    END { exit failed }
  ' || failed=1

if ! tsort "$edges" >/dev/null 2>"$edges.loops"; then
  echo "files include each other in a circle:"; cat "$edges.loops"; failed=1
fi
exit ${failed:-0}
