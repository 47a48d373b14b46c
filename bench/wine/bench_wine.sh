#!/usr/bin/env bash
# The window program's figures under wine, in one run, on a private X display:
# start to a painted window against the Linux build's start (bench_startup, the
# ratio; wine's own start is part of it), hex-view opens of 1 GiB and 5 GiB
# against 1 MiB (target: at most twice), the working set after opening 5 GiB
# (target: at most 64 MiB more than before).
# Usage: bench_wine.sh WIN_BUILD LINUX_CLI_BUILD [LINUX_BENCH_STARTUP]
set -euo pipefail
win="$(cd "$1" && pwd)"; clibuild="$(cd "$2" && pwd)"; linux_startup="${3:-}"
exe="$win/app/quillhaven.exe"; bench="$win/bench/wine/window_bench_wine.exe"
export WINEPREFIX="$win/wine-bench-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=C.UTF-8

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
work="$(mktemp -d)"
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; }

# The same package at three sizes; the larger ones sparse.
mkdir "$work/fixtures"
"$clibuild/tests/cross/make_cross_fixtures" "$work/fixtures" >/dev/null
for size in 1M 1G 5G; do
  cp "$work/fixtures/package-typical.mrp" "$work/$size.mrp"
  truncate -s "$size" "$work/$size.mrp"
done

wine "$bench" "$(winepath -w "$exe")" 9 "$(winepath -w "$work/1M.mrp")" "$(winepath -w "$work/1G.mrp")" \
  "$(winepath -w "$work/5G.mrp")" | tr -d '\r' > "$work/figures.txt"
linux_ms=""
if [ -n "$linux_startup" ]; then
  linux_ms="$("$linux_startup" 2>/dev/null | awk '/start to first paint/ {print $(NF-6)}')"
fi

python3 - "$work/figures.txt" "$linux_ms" <<'PY'
import sys
f = dict(line.split() for line in open(sys.argv[1]) if line.strip())
f = {k: float(v) for k, v in f.items()}
linux = float(sys.argv[2]) if sys.argv[2] else None
mib = 1 << 20
rows = []
ratio = f"{f['start_ms'] / linux:.1f}x the Linux start ({linux:.1f} ms)" if linux else "no Linux figure given"
rows.append(("start to painted window", f"{f['start_ms']:.1f} ms", ratio, None))
base = f["hex_open_1mib_ms"]
rows.append(("hex view open, 1 MiB", f"{base:.1f} ms", "the base", None))
for name, key in (("1 GiB", "hex_open_1gib_ms"), ("5 GiB", "hex_open_5gib_ms")):
    r = f[key] / base
    rows.append((f"hex view open, {name}", f"{f[key]:.1f} ms", f"{r:.2f}x the 1 MiB open, target <= 2x", r <= 2.0))
grow = (f["working_set_after_5gib_bytes"] - f["working_set_before_5gib_bytes"]) / mib
rows.append(("working set after the 5 GiB open", f"{f['working_set_after_5gib_bytes'] / mib:.1f} MiB",
             f"{grow:+.1f} MiB, target <= +64 MiB", grow <= 64))
print("==== quillhaven.exe under wine (medians) ====")
for name, value, note, met in rows:
    print(f"{name:36} {value:>12}   {note}{'' if met is None else ('   met' if met else '   MISSED')}")
sys.exit(0 if all(m is not False for *_, m in rows) else 1)
PY
