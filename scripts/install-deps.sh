#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the print-service
# test need, asking apt only for what is missing. Uses sudo when not root.
#   --ci   also the tools of the CI checks: fuzzing, static checks, packaging
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev rapidjson-dev
  poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev fonts-urw-base35
  python3
)

if [ "${1:-}" = "--ci" ]; then
  packages+=(
    clang libclang-rt-14-dev clang-tidy clang-format
    desktop-file-utils appstream dpkg-dev groff-base
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
