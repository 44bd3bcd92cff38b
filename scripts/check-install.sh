#!/usr/bin/env bash
# Checks what `cmake --install` and the Debian package deliver, from the
# default build: the programs run from the install tree, the desktop entry and
# AppStream metadata validate, icons and manual page are in place; then the
# .deb is built, installed, run and removed again (root only).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
expect_file() { [ -f "$prefix/$1" ] || fail "missing $1 in the install tree"; }

expect_file bin/kolvane
expect_file bin/kolvane-cli
expect_file share/applications/org.kolvane.Kolvane.desktop
expect_file share/metainfo/org.kolvane.Kolvane.metainfo.xml
expect_file share/icons/hicolor/scalable/apps/org.kolvane.Kolvane.svg
expect_file share/icons/hicolor/256x256/apps/org.kolvane.Kolvane.png
expect_file share/man/man1/kolvane-cli.1

report="$("$prefix/bin/kolvane-cli" 766A500 --starport A --dice 10,10,4,8,7,1,7)"
grep -qx "Civilian Expenses: 0.22 RU" <<<"$report" || fail "installed kolvane-cli gave an unexpected report"
desktop-file-validate "$prefix/share/applications/org.kolvane.Kolvane.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.kolvane.Kolvane.metainfo.xml" >/dev/null
man -l "$prefix/share/man/man1/kolvane-cli.1" >/dev/null 2>&1 || groff -man -Tutf8 "$prefix/share/man/man1/kolvane-cli.1" >/dev/null
echo "install tree: ok"

if [ "$(id -u)" -ne 0 ]; then
  echo "check-install: not root, the .deb is built but not installed" >&2
fi
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/kolvane_*.deb | head -n 1)"
dpkg-deb --info "$deb" >/dev/null
[ "$(id -u)" -eq 0 ] || exit 0
if dpkg-query -W kolvane >/dev/null 2>&1; then fail "a kolvane package is already installed; not touching it"; fi
apt-get install -y -qq "./$deb" >/dev/null
trap 'dpkg -r kolvane >/dev/null; rm -rf "$prefix"' EXIT
/usr/bin/kolvane-cli 766A500 --starport A --dice 10,10,4,8,7,1,7 | grep -qx "Civilian Expenses: 0.22 RU" \
  || fail "kolvane-cli from the .deb gave an unexpected report"
# The window program starts and keeps running until stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/kolvane
status=$?
set -e
[ "$status" -eq 124 ] || fail "kolvane from the .deb exited with $status instead of running"
echo "debian package $(basename "$deb"): installs and runs"
