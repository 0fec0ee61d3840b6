#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing. With arguments, installs
# those packages instead (the fuzz build's extras). The browser build needs emscripten, the tools
# that fetch and unpack Debian source packages and make SQLite's amalgamation (dpkg-dev, xz-utils,
# tcl), fonttools, pngquant and brotli to make its pages light (a font cut down to the characters
# the game shows, quantized pictures, compressed copies), and for its smoke test Chromium with
# Python's WebSocket client.
set -euo pipefail
packages=(cmake make g++ pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev
  librsvg2-bin sox fonts-wqy-microhei fonts-dejavu-core fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev
  emscripten chromium python3-websocket dpkg-dev xz-utils tcl ninja-build
  python3-fonttools pngquant brotli)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
