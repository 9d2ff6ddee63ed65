#!/usr/bin/env bash
# Installs the Debian packages Brindlemark needs to build, run and test.
# Only what is missing is installed, so a prepared machine pays nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6 libgl-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool openbox wmctrl trayer imagemagick x11-utils
  fonts-liberation
  # libFuzzer's runtime is only recommended by clang, and recommends are
  # not installed.
  clang libclang-rt-14-dev
)
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(mingw-w64 wine wine64)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
