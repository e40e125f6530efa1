#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need.
# Only what is missing is installed; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libgl-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 libfontconfig-dev
  libsodium-dev libxlsxwriter-dev libpq-dev postgresql
  osslsigncode p7zip-full
  nlohmann-json3-dev
  libcairo2-dev libharfbuzz-dev libfreetype-dev
  libbenchmark-dev
  poppler-utils
  xvfb x11-utils xdotool imagemagick libx11-dev libxtst-dev libxdamage-dev
  dbus-daemon at-spi2-core python3 python3-gi gir1.2-atspi-2.0
  mingw-w64 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  clang clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Node.js and npm fetch the pinned font and icon packages; a machine may already
# have them from another source, whose nodejs package ships npm itself.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
