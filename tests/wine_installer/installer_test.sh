#!/usr/bin/env bash
# The Windows installer under wine, in a wine folder made fresh for the run, on
# a private X display:
# its first page in Chinese on a Chinese system and in English elsewhere; a
# silent install for the current user and one for all users, each checked in
# the registry (file type, open command, Apps entry, PATH when asked for), in
# the Start menu and in the files; a package opened as a double-click opens it
# (wine start), the window's caption naming it; an uninstall leaving no file
# and no registry key of ours; an upgrade with a settings file present, which
# stays unless removing it is asked for. Screenshots of the first page go to
# OUT. Prints the time the run took.
# Usage: installer_test.sh WIN_BUILD OUT   (after make windows-installer)
set -euo pipefail
started=$SECONDS
here="$(cd "$(dirname "$0")/../.." && pwd)"
win="$(cd "$1" && pwd)"; out="$(mkdir -p "$2" && cd "$2" && pwd)"
# CMake's own record of the program's version, which every part must carry.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")"
setup="$win/quillhaven-$version-setup.exe"
probe="$win/tests/wine_installer/installer_probe.exe"
[ -f "$setup" ] || { echo "no $setup: run make windows-installer first" >&2; exit 1; }
export WINEPREFIX="$win/wine-installer-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
failures=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}
same() { [ "$1" = "$2" ] || { echo "  got:      $1"; echo "  expected: $2"; return 1; }; }
# A registry value's data ("" for the default value), or "<none>".
value() {  # value KEY NAME
  local line
  if [ -z "$2" ]; then line="$(wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | grep -m1 'REG_' || true)"
  else line="$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -m1 'REG_' || true)"; fi
  if [ -z "$line" ]; then echo "<none>"; else sed 's/^ *.*    REG_[A-Z_]*    \{0,1\}//' <<<"$line"; fi
}
value_type() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -m1 -o 'REG_[A-Z_]*' || echo "<none>"; }
windows_path() { winepath -w "$1" 2>/dev/null; }
unix_path() { winepath -u "$1" 2>/dev/null; }

# A fresh wine folder with the Chinese faces wine lacks (the Chinese pages'
# dialog font falls back to WenQuanYi Zen Hei), on a display of our own.
rm -rf "$WINEPREFIX"
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
work="$(mktemp -d)"
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
# One wine server for the whole run, so each start below costs less.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot --init >/dev/null 2>&1
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in "宋体" "SimSun" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "MS Sans Serif"; do
    printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
  done
} | iconv -f UTF-8 -t UTF-16 > "$work/fonts.reg"
wine regedit /S "$(windows_path "$work/fonts.reg")" >/dev/null 2>&1
phase() { echo "== $1 (at $((SECONDS - started)) s)"; }
phase "wine folder ready"

local_app_data="$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
app_data="$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')"
program_files="$(wine cmd /c 'echo %ProgramFiles%' 2>/dev/null | tr -d '\r')"
program_data="$(wine cmd /c 'echo %ProgramData%' 2>/dev/null | tr -d '\r')"
user_dir="$local_app_data\\Programs\\Quillhaven"
machine_dir="$program_files\\Quillhaven"
settings="$(realpath -m "$(unix_path "$app_data\\Morwenfeld\\Quillhaven.ini")")"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillhaven'
machine_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'

# Uninstalls as Windows' Apps list does (uninstall.exe runs a copy of itself
# outside the folder with "_?=FOLDER" last, unquoted); here that copy is ours,
# started from a batch file so that the command line stays as written and the
# run is waited for.
uninstall() {  # uninstall WINDOWS_FOLDER [OPTION...]
  cp "$(unix_path "$1\\uninstall.exe")" "$work/Un.exe" || { echo "  no uninstall.exe in $1"; return 0; }
  printf '"%s" /S %s _?=%s\r\n' "$(windows_path "$work/Un.exe")" "${*:2}" "$1" > "$work/uninstall.bat"
  # A failed uninstall shows in the checks of what it leaves behind.
  wine cmd /c "$(windows_path "$work/uninstall.bat")" >/dev/null 2>&1 || echo "  the uninstaller failed"
  rm -f "$work/Un.exe" "$work/uninstall.bat"
}

# Every trace of ours in the registry and the files: none after an uninstall.
traces() {
  wine "$probe" traces 2>/dev/null | tr -d '\r' | sed 's/^/  registry: /'
  # The settings file (and its folder) is the user's unless the uninstall was told to remove it.
  find "$WINEPREFIX/drive_c" \( -iname '*quillhaven*' -o -iname 'Morwenfeld' \) ! -path "$settings" \
    ! -path "$(dirname "$settings")" \
    | sed 's/^/  file: /' || true
}
no_traces() { local found; found="$(traces)"; [ -z "$found" ] || { echo "$found"; return 1; }; }

# The registration a double-click and the 打开方式 list read, under ROOT's classes for FOLDER.
type_registered() {  # type_registered ROOT FOLDER
  local classes="$1\\Software\\Classes" ok=0
  same "$(value "$classes\\.mrp" "")" "Quillhaven.mrp" || ok=1
  same "$(value "$classes\\.mrp\\OpenWithProgids" "Quillhaven.mrp")" "" || ok=1
  same "$(value "$classes\\Quillhaven.mrp\\shell\\open\\command" "")" "\"$2\\quillhaven.exe\" \"%1\"" || ok=1
  same "$(value "$classes\\Quillhaven.mrp\\DefaultIcon" "")" "$2\\quillhaven.exe,0" || ok=1
  same "$(value "$classes\\Applications\\quillhaven.exe\\shell\\open\\command" "")" "\"$2\\quillhaven.exe\" \"%1\"" || ok=1
  same "$(value "$classes\\Applications\\quillhaven.exe\\SupportedTypes" ".mrp")" "" || ok=1
  return $ok
}
files_installed() {  # files_installed WINDOWS_FOLDER
  local dir ok=0
  dir="$(unix_path "$1")"
  cmp -s "$dir/quillhaven.exe" "$win/app/quillhaven.exe" || { echo "  quillhaven.exe differs"; ok=1; }
  cmp -s "$dir/quillhaven-cli.exe" "$win/cli/quillhaven-cli.exe" || { echo "  quillhaven-cli.exe differs"; ok=1; }
  for f in README.txt LICENCE.txt uninstall.exe; do [ -s "$dir/$f" ] || { echo "  no $f"; ok=1; }; done
  return $ok
}
apps_entry() {  # apps_entry ROOT WINDOWS_FOLDER
  local ok=0
  same "$(value "$1\\$uninstall_key" DisplayVersion)" "$version" || ok=1
  same "$(value "$1\\$uninstall_key" Publisher)" "$publisher" || ok=1
  same "$(value "$1\\$uninstall_key" InstallLocation)" "$2" || ok=1
  same "$(value "$1\\$uninstall_key" UninstallString)" "\"$2\\uninstall.exe\"" || ok=1
  return $ok
}
start_menu_link() {  # start_menu_link PROGRAMS_FOLDER WINDOWS_FOLDER
  local target
  target="$(wine "$probe" shortcut "$1\\Quillhaven.lnk" 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["target"])')" || return 1
  same "$target" "$2\\quillhaven.exe"
}

# ---- The first page: Chinese on a Chinese system, English elsewhere.
phase "first pages"
first_page() {  # first_page LOCALE CAPTION SHOT
  local xid="" caption=""
  LC_ALL="$1" wine "$setup" >/dev/null 2>&1 &
  local pid=$!
  # The first window of a fresh wine folder can take long on a loaded machine.
  for _ in $(seq 300); do
    # By its ASCII start (xdotool's patterns do not take Chinese here), then read whole.
    xid="$(xdotool search --name "^Quillhaven $version " 2>/dev/null | head -1 || true)"
    [ -n "$xid" ] && caption="$(xdotool getwindowname "$xid" 2>/dev/null || true)" && break
    sleep 0.2
  done
  if [ -n "$xid" ]; then sleep 1; import -window "$xid" "$3"; fi
  wine taskkill /f /im "quillhaven-$version-setup.exe" >/dev/null 2>&1 || true
  wait "$pid" || true
  [ -n "$xid" ] || { echo "  no installer window"; return 1; }
  same "$caption" "$2"
}
check "the first page is English on a system that is not Chinese" \
  first_page C.UTF-8 "Quillhaven $version Setup" "$out/installer-first-page-en.png"
check "the first page is Chinese on a Chinese system" \
  first_page zh_CN.UTF-8 "Quillhaven $version 安装" "$out/installer-first-page-zh.png"

# ---- One version everywhere: the program's version information, the installer's, the Apps entry.
phase "version information"
version_info() { wine "$probe" version "$(windows_path "$1")" 2>/dev/null; }
version_info "$win/app/quillhaven.exe" > "$work/program-version.json" || true
version_info "$win/cli/quillhaven-cli.exe" > "$work/cli-version.json" || true
version_info "$setup" > "$work/setup-version.json" || true
publisher="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["CompanyName"])' "$work/program-version.json" 2>/dev/null || true)"
check "both programs' and the installer's version information carry the one version and publisher" python3 - \
  "$work/program-version.json" "$work/cli-version.json" "$work/setup-version.json" "$version" <<'PY'
import json, sys
program, cli, setup = (json.load(open(p)) for p in sys.argv[1:4])
version = sys.argv[4]
print("  quillhaven.exe:    ", program)
print("  quillhaven-cli.exe:", cli)
print("  installer:         ", setup)
ok = program["fixed"] == cli["fixed"] == setup["fixed"] == version + ".0" \
     and program["ProductVersion"] == program["FileVersion"] == setup["ProductVersion"] == version \
     and cli["ProductVersion"] == cli["FileVersion"] == version \
     and program["CompanyName"] == cli["CompanyName"] == setup["CompanyName"] != "" \
     and program["ProductName"] == cli["ProductName"] == setup["ProductName"]
sys.exit(0 if ok else 1)
PY

# ---- For the current user, with the install folder added to PATH: the user's own PATH stays in front.
phase "for the current user"
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\keep;%USERPROFILE%\bin' /f >/dev/null 2>&1
wine "$setup" /S /CurrentUser /AddToPath >/dev/null 2>&1 && installed=0 || installed=1
check "a silent install for the current user succeeds" test "$installed" = 0
check "the programs, README and licences are in %LOCALAPPDATA%\\Programs\\Quillhaven" files_installed "$user_dir"
check "the current user's classes hold .mrp, its program ID, open command and icon, and 打开方式" \
  type_registered HKCU "$user_dir"
check "nothing is registered for all users" same "$(value 'HKLM\Software\Classes\Quillhaven.mrp' "")" "<none>"
check "the Apps list names the version and publisher" apps_entry HKCU "$user_dir"
check "the Start menu link starts the installed program" \
  start_menu_link "$app_data\\Microsoft\\Windows\\Start Menu\\Programs" "$user_dir"
check "the install folder is added to the user's PATH, after what was there" \
  same "$(value 'HKCU\Environment' Path)/$(value_type 'HKCU\Environment' Path)" \
       "C:\\keep;%USERPROFILE%\\bin;$user_dir/REG_EXPAND_SZ"
check "quillhaven-cli.exe runs from the install folder" \
  same "$(wine "$(unix_path "$user_dir\\quillhaven-cli.exe")" --version 2>/dev/null | tr -d '\r')" "quillhaven-cli $version"
cp "$(unix_path "$user_dir\\README.txt")" "$work/README.txt" || true
uninstall "$user_dir"
check "the uninstall leaves no file and no registry key of ours" no_traces
check "the user's PATH is as it was" same "$(value 'HKCU\Environment' Path)" 'C:\keep;%USERPROFILE%\bin'

# A PATH longer than the installer can hold is left exactly as it was, and the install goes on.
long_path="C:\\keep$(printf ';C:\\a-folder-that-makes-path-long-%02d' $(seq 1 30))"
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long_path" /f >/dev/null 2>&1
wine "$setup" /S /CurrentUser /AddToPath >/dev/null 2>&1 && installed=0 || installed=1
check "a PATH too long to change safely is left alone (${#long_path} characters)" \
  same "$installed/$(value 'HKCU\Environment' Path)" "0/$long_path"
uninstall "$user_dir"
check "... and stays alone through the uninstall" same "$(value 'HKCU\Environment' Path)" "$long_path"
wine reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true

# ---- For all users (wine's user is an administrator): another program's .mrp registration is given back.
phase "for all users"
wine reg add 'HKLM\Software\Classes\.mrp' /ve /d Other.mrp /f >/dev/null 2>&1
wine "$setup" /S >/dev/null 2>&1 && installed=0 || installed=1
check "a silent install started as administrator succeeds" test "$installed" = 0
check "the programs are in Program Files" files_installed "$machine_dir"
check "the machine's classes hold .mrp, its program ID, open command and icon, and 打开方式" \
  type_registered HKLM "$machine_dir"
check "nothing is registered for the current user alone" same "$(value 'HKCU\Software\Classes\Quillhaven.mrp' "")" "<none>"
check "the Apps list names the version and publisher" apps_entry HKLM "$machine_dir"
check "the Start menu link for all users starts the installed program" \
  start_menu_link "$program_data\\Microsoft\\Windows\\Start Menu\\Programs" "$machine_dir"

# A package opened as a double-click does (wine's shell reads the machine's classes only).
python3 - "$work/fixture.mrp" <<'PY'
import sys
header = bytearray(240)
header[0:4] = b"MRPG"
header[16:24] = b"test.mrp"
header[28:36] = "安装测试".encode("gbk")
open(sys.argv[1], "wb").write(bytes(header))
PY
double_click() {  # double_click NAME
  cp "$work/fixture.mrp" "$work/$1"
  wine start /unix "$work/$1" >/dev/null 2>&1 &
  local pid=$!
  wine "$probe" window > "$work/window.json" 2>/dev/null || { wait "$pid"; echo "  no window named the package"; return 1; }
  wait "$pid" || true
  python3 - "$work/window.json" "$(windows_path "$work/$1")" "$machine_dir\\quillhaven.exe" <<'PY'
import json, sys
window = json.load(open(sys.argv[1], encoding="utf-8"))
print("  window:", window)
sys.exit(0 if window["caption"].endswith("\u2192" + sys.argv[2]) and window["program"].lower() == sys.argv[3].lower() else 1)
PY
}
for name in "安装 测试.mrp" "GAME.MRP"; do
  check "double-clicking \"$name\" opens it in quillhaven.exe" double_click "$name"
done
uninstall "$machine_dir"
check "the uninstall for all users leaves no file and no registry key of ours" no_traces
check "the other program's .mrp registration is back" same "$(value 'HKLM\Software\Classes\.mrp' "")" "Other.mrp"
wine reg delete 'HKLM\Software\Classes\.mrp' /f >/dev/null 2>&1 || true

# ---- An upgrade from an older version with a settings file present, and the choices kept.
phase "upgrade"
older="$(bash "$here/scripts/windows-installer.sh" "$win" "$work" 0.9.0 2>/dev/null)"
wine "$older" /S /CurrentUser /AddToPath >/dev/null 2>&1 || true
printf '[QQ]\r\nname=\xd7\xd4\xb4\xf8QQ\r\n' > "$work/settings.ini"
mkdir -p "$(dirname "$settings")"
cp "$work/settings.ini" "$settings"
printf 'older\r\n' > "$(unix_path "$user_dir\\README.txt")" || true
check "the older version is installed" same "$(value "HKCU\\$uninstall_key" DisplayVersion)" "0.9.0"
wine "$setup" /S /CurrentUser >/dev/null 2>&1 && installed=0 || installed=1
check "the upgrade succeeds and names the new version" \
  same "$installed/$(value "HKCU\\$uninstall_key" DisplayVersion)" "0/$version"
check "the upgrade replaces the files" cmp "$(unix_path "$user_dir\\README.txt")" "$work/README.txt"
check "the upgrade keeps the settings file" cmp "$settings" "$work/settings.ini"
check "the upgrade keeps the install folder in PATH" same "$(value 'HKCU\Environment' Path)" "$user_dir"
uninstall "$user_dir"
check "a silent uninstall keeps the settings file" cmp "$settings" "$work/settings.ini"
check "... and leaves nothing else of ours" no_traces
check "... and takes the install folder out of PATH" same "$(value 'HKCU\Environment' Path)" "<none>"
wine "$setup" /S /CurrentUser >/dev/null 2>&1 || true
uninstall "$user_dir" /RemoveSettings
check "an uninstall told to remove the settings removes the file and its folder" \
  test ! -e "$settings" -a ! -e "$(dirname "$settings")"
check "... and leaves nothing of ours" no_traces

echo "installer tests: $failures failed, $((SECONDS - started)) s"
exit $((failures > 0))
