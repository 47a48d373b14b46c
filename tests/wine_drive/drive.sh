#!/usr/bin/env bash
# Runs the Win32 face's own tests and drives quillhaven.exe under wine on a
# private X display: the window appears
# with its caption and size; a package named on the command line fills the
# seven boxes with what the Linux quillhaven-cli shows, and so does one chosen
# in the open dialog, after which status panel 1 tells its CRC; Chinese typed into a
# box through window messages keeps to its byte limit; an ASCII author typed
# into 制作人 and saved writes exactly the bytes the Linux program writes for
# the same edit. Screenshots go to OUT.
# Usage: drive.sh WIN_BUILD LINUX_CLI OUT
set -euo pipefail
win="$(cd "$1" && pwd)"; cli="$(realpath "$2")"; out="$(mkdir -p "$3" && cd "$3" && pwd)"
exe="$win/app/quillhaven.exe"; probe="$win/tests/wine_drive/window_probe.exe"
export WINEPREFIX="$win/wine-gui-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=C.UTF-8
failures=0
# The main window alone when xdotool finds it, the whole screen otherwise.
shot() {
  local xid
  xid="$(xdotool search --name '^Quillhaven' 2>/dev/null | head -1 || true)"
  import -window "${xid:-root}" "$1"
}
# Whether the window's boxes (probe read) hold what quillhaven-cli shows of PACKAGE.
boxes_match() {  # boxes_match WINDOW_JSON PACKAGE
  "$cli" show --json "$2" > "$work/cli.json"
  python3 - "$1" "$work/cli.json" <<'PY'
import json, sys
window = json.load(open(sys.argv[1], encoding="utf-8"))
cli = json.load(open(sys.argv[2], encoding="utf-8"))[0]
expected = [cli["displayName"], cli["internalName"], cli["code"], str(cli["appId"]), str(cli["version"]),
            cli["author"], cli["description"]]
print("  window:", window)
ok = window["boxes"] == expected and window["caption"].startswith("Quillhaven") and window["clientHeight"] == 428 \
     and window["outerWidth"] == 400
sys.exit(0 if ok else 1)
PY
}
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# A display of our own.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# The wine folder with the faces wine lacks: the window's fonts fall back to
# WenQuanYi Zen Hei (Chinese), the hex view's to DejaVu Sans Mono.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1; wineserver -w
  reg="$WINEPREFIX/fonts.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "黑体" "SimHei" "宋体" "SimSun" "MS Sans Serif" "MS Shell Dlg" "Tahoma"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
    done
    printf '"Courier New"="DejaVu Sans Mono"\r\n'
  } | iconv -f UTF-8 -t UTF-16 > "$reg"
  wine regedit /S "$reg" >/dev/null 2>&1; wineserver -w
fi

# The face's own tests, which need windows (the window-thread queue, waits, the entry list).
wine "$win/tests/faces/win32/ui_win32_tests.exe" > "$out/ui_win32_tests.txt" 2>&1 && face=0 || face=1
grep -E '^\[  FAILED  \]' "$out/ui_win32_tests.txt" | sed 's/^/  /' || true
check "the Win32 face's own tests pass" test "$face" = 0

# A package with Chinese texts, and the same edit made by the Linux program.
work="$(mktemp -d)"
mkdir "$work/fixtures"
"$(dirname "$cli")/../tests/cross/make_cross_fixtures" "$work/fixtures" >/dev/null
cp "$work/fixtures/package-typical.mrp" "$work/chinese.mrp"
"$cli" set --display-name "中文显示名" --code "序列号1" --author "作者甲" \
  --description $'第一行\n第二行' "$work/chinese.mrp" >/dev/null
cp "$work/chinese.mrp" "$work/expected.mrp"
"$cli" set --author "Tester" "$work/expected.mrp" >/dev/null

# Started empty, for its picture.
wine "$exe" >/dev/null 2>&1 &
wine "$probe" read > "$out/empty.json"
sleep 1
shot "$out/window-empty.png"
wine "$probe" places > "$out/places.json"
# The controls stand where the window was designed to have them (96 dots per inch).
check "the controls stand at their places" python3 - "$out/places.json" <<'PY'
import json, sys
children = json.load(open(sys.argv[1], encoding="utf-8"))
edits = [c for c in children if c["class"].upper() == "EDIT"]
by_text = {c["text"]: c for c in children if c["class"].upper() in ("BUTTON", "STATIC")}
designed_edits = [(72, 48, 297, 19), (72, 88, 297, 19), (72, 128, 297, 19), (72, 184, 105, 19),
                  (264, 184, 105, 19), (72, 224, 297, 19), (72, 256, 297, 73)]
designed = {"保存修改": (32, 344, 97, 25), "打开mrp": (152, 344, 97, 25), "退出": (272, 344, 97, 25),
            "重命名为显示名": (32, 376, 121, 25), "重命名为内部名": (160, 376, 121, 25),
            "Hex 查看": (296, 376, 73, 25)}
# Labels begin where designed and are as wide as their text: inside the left column.
labels = {"显示名：": (8, 48), "应用说明：": (8, 277), "文件：": (30, 16), "注意": (72, 151)}
place = lambda c: (c["x"], c["y"], c["width"], c["height"])
wrong = [(i + 1, place(c), d) for i, (c, d) in enumerate(zip(edits, designed_edits)) if place(c) != d]
wrong += [(t, place(by_text[t]) if t in by_text else None, d) for t, d in designed.items()
          if t not in by_text or place(by_text[t]) != d]
wrong += [(t, place(by_text[t]) if t in by_text else None, d) for t, d in labels.items()
          if t not in by_text or place(by_text[t])[:2] != d or by_text[t]["x"] + by_text[t]["width"] > 384]
if len(edits) != 7: wrong.append(("boxes", len(edits), 7))
for w in wrong: print("  misplaced:", w)
sys.exit(1 if wrong else 0)
PY

# A package with a valid CRC, chosen in the open dialog; the CRC's state follows in panel 1.
cp "$work/fixtures/package-typical.mrp" "$work/valid.mrp"
"$cli" fix-crc "$work/valid.mrp" >/dev/null
wine "$probe" open "$(winepath -w "$work/valid.mrp")" && chosen=0 || chosen=1
wine "$probe" read > "$out/chosen.json"
{ [ "$chosen" = 0 ] && boxes_match "$out/chosen.json" "$work/valid.mrp"; } && chosen=0 || chosen=1
check "a package chosen in the open dialog fills the boxes as quillhaven-cli shows them" test "$chosen" = 0
crc=""
for _ in $(seq 50); do
  crc="$(wine "$probe" status 1 | python3 -c 'import json,sys; print(json.load(sys.stdin))')"
  case "$crc" in "CRC 校验中"*|"") sleep 0.2 ;; *) break ;; esac
done
echo "  status panel 1: $crc"
check "status panel 1 tells the valid package's CRC" test "${crc%%  *}" = "CRC 正确"
wineserver -k 2>/dev/null || true

# Started with the package named.
wine "$exe" "$(winepath -w "$work/chinese.mrp")" >/dev/null 2>&1 &
wine "$probe" read > "$out/opened.json"
sleep 1
shot "$out/window-opened.png"
boxes_match "$out/opened.json" "$work/chinese.mrp" && opened=0 || opened=1
check "window appears with its caption and size; the boxes hold what quillhaven-cli shows" test "$opened" = 0

# Chinese through window messages: 显示名 holds 22 GBK bytes, 中文显示名 is 10; six more
# characters fit (typed at the caret, before the text), the seventh does not.
wine "$probe" type 1 "一二三四五六七" >/dev/null
wine "$probe" read > "$out/typed.json"
check "Chinese typed into 显示名 stops at its 22 bytes" \
  python3 -c "import json,sys; b=json.load(open(sys.argv[1],encoding='utf-8'))['boxes']; sys.exit(b[0]!='一二三四五六中文显示名')" "$out/typed.json"
wine "$probe" type 1 $'\b\b\b\b\b\b' >/dev/null

# An ASCII author, saved: the file's bytes as the Linux program writes them.
wine "$probe" type 6 $'\x01Tester' >/dev/null
wine "$probe" press "保存修改" >/dev/null
sleep 2
shot "$out/window-saved.png"
check "the saved file equals the Linux program's edit" cmp "$work/chinese.mrp" "$work/expected.mrp"

# A 5 GiB file (sparse) opens at once in the hex view, and Ctrl+End shows its last row.
wineserver -k 2>/dev/null || true
cp "$work/fixtures/package-typical.mrp" "$work/large.mrp"
truncate -s 5G "$work/large.mrp"
wine "$exe" "$(winepath -w "$work/large.mrp")" >/dev/null 2>&1 &
wine "$probe" read > "$out/large.json"
wine "$probe" press "Hex 查看" >/dev/null
sleep 1
shot "$out/window-hex.png"
wine "$probe" hex-end >/dev/null
sleep 1
shot "$out/window-hex-end.png"
wine "$probe" hex-rows > "$out/hex-rows.json"
check "the 5 GiB hex view's last character column needs no sideways scroll" \
  python3 -c "import json,sys; r=json.load(open(sys.argv[1])); sys.exit(r['overflow'] > 0)" "$out/hex-rows.json"
check "Ctrl+End in the hex view of 5 GiB shows its last row" python3 -c "
import json, sys
rows = json.load(open(sys.argv[1]))
print('  hex view:', rows)
# 16 bytes a row: the last row starts at 0x13FFFFFF0, and it is on screen.
sys.exit(not (rows['visible'] and rows['top'] == rows['lastTop'] > (5 << 30) // 16 - 64))" "$out/hex-rows.json"

rm -rf "$work"
echo "$failures failed"
exit $((failures > 0))
