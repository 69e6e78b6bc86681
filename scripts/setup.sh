#!/usr/bin/env bash
# Installs every Debian package the project needs to build all three targets
# and run every test. Packages already present are skipped, so a second run
# costs only the dpkg queries.
set -euo pipefail

NATIVE_PACKAGES=(
  cmake ninja-build g++ pkg-config file
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine64
  xvfb xauth xdotool imagemagick mesa-utils
  libgl-dev libglu1-mesa-dev libx11-dev libgl1-mesa-dri
)
# 32-bit Windows programs under Wine need the i386 half of Wine and Mesa.
I386_PACKAGES=(wine32:i386 libgl1-mesa-dri:i386 libglu1-mesa:i386)

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      echo "$p"
    fi
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  need_update=1
fi

mapfile -t missing < <(missing_packages "${NATIVE_PACKAGES[@]}" "${I386_PACKAGES[@]}")
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
elif [ "$need_update" -eq 1 ]; then
  as_root apt-get update -q
fi
echo "setup: all packages present"
