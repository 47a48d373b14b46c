#!/bin/bash
# Every #include between the project's folders points down the layers (or
# stays in its own layer), no face includes another, and no files include
# each other in a circle. Usage: check_layers.sh <source root>
set -euo pipefail
cd "$1"

rank() {
  case "$1" in
    platform/*) echo 1 ;;
    header/*|package/*) echo 2 ;;
    model/*) echo 3 ;;
    ui/*) echo 4 ;;
    window/*|about/*) echo 5 ;;
    faces/*) echo 6 ;;
    app/*|cli/*) echo 7 ;;
    *) echo "" ;;
  esac
}
face() { [[ $1 == faces/* ]] && cut -d/ -f2 <<<"$1" || true; }

failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(rank "$file")
  [[ -n $from ]] || continue
  while IFS= read -r included; do
    [[ -f $included ]] || continue  # a header of a system or a library
    echo "$file $included" >>"$edges"
    to=$(rank "$included")
    [[ -n $to ]] || continue
    if ((to > from)); then
      echo "points up: $file includes $included"; failed=1
    fi
    if [[ -n $(face "$file") && -n $(face "$included") && $(face "$file") != $(face "$included") ]]; then
      echo "one face includes another: $file includes $included"; failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find platform header package model ui window about faces app cli -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ! tsort "$edges" >/dev/null 2>"$edges.loops"; then
  echo "files include each other in a circle:"; cat "$edges.loops"; failed=1
fi
rm -f "$edges.loops"
exit $failed
