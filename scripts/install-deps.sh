#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the print-service
# test need, asking apt only for what is missing. Uses sudo when not root.
#   --ci   also the tools of the CI checks: fuzzing, static checks, packaging
set -euo pipefail

usage() {
    echo "usage: scripts/install-deps.sh [--ci]" >&2
    exit 2
}
ci=false
case "$#:${1:-}" in
    0:) ;;
    1:--ci) ci=true ;;
    *) usage ;;
esac

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core fonts-symbola
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev rapidjson-dev libfmt-dev
  libzip-dev libxml2-dev libxlsxwriter-dev
  poppler-utils cups-daemon cups-client cups-core-drivers libcups2-dev fonts-urw-base35
  python3
  locales
  xvfb xauth openbox dbus at-spi2-core python3-pyatspi python3-xlib
  libreoffice-calc-nogui xdotool imagemagick
)

if $ci; then
  packages+=(
    clang libclang-rt-14-dev clang-tidy clang-format
    desktop-file-utils appstream dpkg-dev groff-base lintian
  )
fi

# The real locales the tests run under, and an 8-bit one for saving.
locales=(en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 pt_PT.UTF-8 de_DE.ISO-8859-1)

# Generates whichever of the test locales is missing (needs the locales package).
generate_locales() {
  local available locale language charset normalised
  available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
  for locale in "${locales[@]}"; do
    language=${locale%%.*}
    charset=${locale#*.}
    normalised="$language.$(echo "$charset" | tr -d '-' | tr '[:upper:]' '[:lower:]')"
    if ! grep -qx "$(echo "$normalised" | tr '[:upper:]' '[:lower:]')" <<<"$available"; then
      echo "Generating the locale $locale" >&2
      "${sudo[@]}" localedef -i "$language" -f "$charset" "$locale"
    fi
  done
}

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
generate_locales
