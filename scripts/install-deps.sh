#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Vorbel.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev
  libtinyxml-dev zlib1g-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base fonts-dejavu-core
  poppler-utils libxml2-utils clang libclang-rt-14-dev
  librsvg2-bin desktop-file-utils shared-mime-info file python3-markdown x11-utils appstream
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
