#!/usr/bin/env bash
# Checks what `cmake --install` and the Debian package deliver, from the
# Release build of the `package` preset (build-package/): the programs run
# from the install tree, the desktop entry and AppStream metadata validate
# without a single remark, the manual pages render; then the .deb is built,
# lintian must find no error and no warning in it, and (as root) apt installs
# it, both programs run from /usr/bin (kolvane --sheet too, without a
# display), and apt removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 0 ]; then
    echo "usage: scripts/check-install.sh   (no arguments; builds build-package/ first)" >&2
    exit 2
fi

fail() { echo "check-install: $*" >&2; exit 1; }

cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)" >/dev/null

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install build-package --prefix "$prefix" >/dev/null

app_id=org.kolvane.kolvane
expect_file() { [ -f "$prefix/$1" ] || fail "missing $1 in the install tree"; }
expect_file bin/kolvane
expect_file bin/kolvane-cli
expect_file "share/applications/$app_id.desktop"
expect_file "share/applications/$app_id.sector.desktop"
expect_file "share/metainfo/$app_id.metainfo.xml"
expect_file "share/icons/hicolor/scalable/apps/$app_id.svg"
for size in 48 128 256; do expect_file "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
expect_file share/man/man1/kolvane-cli.1

report="$("$prefix/bin/kolvane-cli" 766A500 --starport A --dice 10,10,4,8,7,1,7)"
grep -qx "Civilian Expenses: 0.22 RU" <<<"$report" || fail "installed kolvane-cli gave an unexpected report"

# Both validators speak only when something is amiss, hints included.
for entry in "$app_id.desktop" "$app_id.sector.desktop"; do
    remarks="$(desktop-file-validate "$prefix/share/applications/$entry" 2>&1)" \
        && [ -z "$remarks" ] || fail "desktop-file-validate $entry: $remarks"
done
remarks="$(appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1)" \
    || fail "appstreamcli: $remarks"
! grep -E '^[EWIP]: ' <<<"$remarks" || fail "appstreamcli has remarks on the metadata"

# The metadata names exactly the programs that are installed.
provided="$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$prefix/share/metainfo/$app_id.metainfo.xml" | sort)"
installed="$(ls "$prefix/bin" | sort)"
[ "$provided" = "$installed" ] \
    || fail "the metadata provides [$(echo $provided)] but the install tree has [$(echo $installed)]"

for page in "$prefix"/share/man/man*/*; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -Tutf8 -ww -z "$page" 2>&1)" \
        && [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
echo "install tree: ok"

rm -f build-package/kolvane_*.deb
cpack --preset package >/dev/null
deb="$(ls build-package/kolvane_*.deb)"
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Section\|Priority\|Maintainer\|Depends\|Installed-Size\):/  \1:/p'
# Every finding is shown, down to the pedantic ones; errors and warnings
# fail the check. (With --show-overrides, lintian would count overridden
# findings as failures too, so the overrides are listed from the package.)
lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian has findings on $deb"
echo "lintian: no error, no warning; the package's overrides, with their reasons:"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/kolvane | sed 's/^/  /'

if [ "$(id -u)" -ne 0 ]; then
    echo "check-install: not root, so the .deb is built and checked but not installed" >&2
    exit 0
fi
if dpkg-query -W -f='${Status}' kolvane 2>/dev/null | grep -q "ok installed"; then
    fail "a kolvane package is already installed; not touching it"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
trap 'apt-get purge -y -qq kolvane >/dev/null; rm -rf "$prefix"' EXIT

[ "$(command -v kolvane-cli)" = /usr/bin/kolvane-cli ] || fail "kolvane-cli is not /usr/bin/kolvane-cli"
/usr/bin/kolvane-cli 766A500 --starport A --dice 10,10,4,8,7,1,7 | grep -qx "Civilian Expenses: 0.22 RU" \
    || fail "kolvane-cli from the .deb gave an unexpected report"
# The window program starts and keeps running until stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/kolvane
status=$?
set -e
[ "$status" -eq 124 ] || fail "kolvane from the .deb exited with $status instead of running"
# The economy sheet is made without a display.
printf 'Name,Profile,Codes,Starport\nRegina,766A500,"Ag,Ri",A\n' >"$prefix/table.csv"
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/kolvane --sheet "$prefix/table.csv" --seed 1 --output "$prefix/sheet.pdf" \
    || fail "kolvane --sheet from the .deb failed"
head -c 5 "$prefix/sheet.pdf" | grep -q '%PDF-' || fail "kolvane --sheet from the .deb wrote no PDF file"

apt-get purge -y -qq kolvane >/dev/null
trap 'rm -rf "$prefix"' EXIT
! dpkg-query -W -f='${Status}' kolvane 2>/dev/null | grep -q "ok installed" || fail "kolvane is still installed"
[ ! -e /usr/bin/kolvane ] && [ ! -e /usr/bin/kolvane-cli ] && [ ! -e /usr/share/doc/kolvane ] \
    || fail "removing the package left its files behind"
echo "debian package $(basename "$deb"): installs with apt, both programs run from /usr/bin, removes cleanly"
