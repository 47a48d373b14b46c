#!/usr/bin/env bash
# Checks the Debian package: lintian first, then the way a user meets it: installs it with apt-get
# (which pulls in its declared dependencies), runs `quillhaven-cli --version`
# and starts the program under Xvfb until its window is up, both from the
# installed paths, then removes the package again and checks that nothing of it
# is left. Needs root (CI runs as root). Usage: check-deb.sh [build folder]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."

deb=$(ls "$build"/quillhaven_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || { echo "check-deb: no package in $build (run make deb)" >&2; exit 1; }
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)
echo "check-deb: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends

# lintian: no error and no warning. (Its notes, "I:", are printed but pass.)
command -v lintian >/dev/null || { echo "check-deb: lintian is missing (scripts/setup-deps.sh)" >&2; exit 1; }
lintian_out=$(lintian --tag-display-limit 0 -I "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$lintian_out" ] || echo "$lintian_out"
if echo "$lintian_out" | grep -qE '^[EW]: '; then
  echo "check-deb: lintian reports errors or warnings" >&2
  exit 1
fi
echo "check-deb: lintian accepts the package"

if [ "$(id -u)" -ne 0 ]; then echo "check-deb: must run as root" >&2; exit 1; fi
if dpkg-query -W -f='${Status}' quillhaven 2>/dev/null | grep -q "install ok installed"; then
  echo "check-deb: quillhaven is installed on this machine already; not touching it" >&2
  exit 1
fi

installed=0
scratch=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  if [ $installed = 1 ]; then DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillhaven >/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "$deb"
installed=1

for f in /usr/bin/quillhaven /usr/bin/quillhaven-cli /usr/share/applications/quillhaven.desktop \
         /usr/share/icons/hicolor/scalable/apps/quillhaven.svg /usr/share/icons/hicolor/48x48/apps/quillhaven.png \
         /usr/share/icons/hicolor/256x256/apps/quillhaven.png; do
  [ -e "$f" ] || { echo "check-deb: $f is not installed" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate /usr/share/applications/quillhaven.desktop; fi
# The MRP type, with the program as its handler: a double-click in a file manager opens a package.
[ -e /usr/share/mime/packages/quillhaven.xml ] || { echo "check-deb: the MIME type is not installed" >&2; exit 1; }
grep -q '^MimeType=application/x-mrp;$' /usr/share/applications/quillhaven.desktop ||
  { echo "check-deb: the desktop entry does not handle application/x-mrp" >&2; exit 1; }
if command -v update-mime-database >/dev/null; then
  # The shared-mime-info trigger has taken both cases of the extension into the database.
  grep -q ':application/x-mrp:\*\.mrp' /usr/share/mime/globs2 && grep -q ':application/x-mrp:\*\.MRP:cs' /usr/share/mime/globs2 ||
    { echo "check-deb: the MIME database does not know *.mrp and *.MRP" >&2; exit 1; }
fi

# The command-line companion, by its installed path.
out=$(/usr/bin/quillhaven-cli --version)
[ "$out" = "quillhaven-cli $version" ] || { echo "check-deb: --version said '$out'" >&2; exit 1; }
echo "check-deb: $out"

# The program, by its installed path, until its window is up; settings in a scratch folder.
cat >"$scratch/run-window.sh" <<'SCRIPT'
#!/usr/bin/env bash
set -u
XDG_CONFIG_HOME="$1" HOME="$1" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb /usr/bin/quillhaven >"$1/log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  if xwininfo -root -tree 2>/dev/null | grep -q 'Quillhaven （支持拖放打开）'; then
    echo "window up"
    kill "$pid"; wait "$pid" 2>/dev/null
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window came up"; cat "$1/log"; exit 1; }
  sleep 0.1
done
echo "no window within 30 s"; cat "$1/log"; kill "$pid"; exit 1
SCRIPT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$scratch/run-window.sh" "$scratch"
[ -f "$scratch/Morwenfeld/Quillhaven.ini" ] || { echo "check-deb: the program wrote no settings file" >&2; exit 1; }

# Installing over an installed package (what an upgrade does) replaces it cleanly.
apt-get install -y -qq --no-install-recommends --reinstall "$deb"
/usr/bin/quillhaven-cli --version >/dev/null

apt-get purge -y -qq quillhaven
installed=0
for f in /usr/bin/quillhaven /usr/bin/quillhaven-cli /usr/share/applications/quillhaven.desktop; do
  [ ! -e "$f" ] || { echo "check-deb: $f is left after removal" >&2; exit 1; }
done
if dpkg-query -W -f='${Status}' quillhaven 2>/dev/null | grep -q "installed"; then
  echo "check-deb: the package is still registered after removal" >&2; exit 1
fi
echo "check-deb: installed, ran and removed cleanly"
