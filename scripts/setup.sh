#!/usr/bin/env bash
# Installs every Debian package the project needs to build all three targets
# and the Windows installer (nsis), and to run every test. Packages already
# present are skipped, so a second run costs only the dpkg queries.
set -euo pipefail

NATIVE_PACKAGES=(
  cmake ninja-build g++ pkg-config file python3 clang libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine64
  xvfb xauth xdotool imagemagick mesa-utils x11-utils
  libgl-dev libglu1-mesa-dev libx11-dev libxrandr-dev libgl1-mesa-dri
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  xscreensaver dpkg-dev lintian
  strace ccache
  nsis
)
# 32-bit Windows programs under Wine need the i386 half of Wine and Mesa.
I386_PACKAGES=(wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libglu1-mesa:i386)

# shellcheck source=lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture to dpkg (system-wide: apt will list and install i386 packages"
  echo "setup: from now on; undo with 'dpkg --remove-architecture i386' once no i386 package is installed)"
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

# Wine starts 32-bit Windows programs with its 32-bit Linux loader. A kernel
# built without 32-bit support (some virtual machines) cannot execute it; there
# the loader runs under qemu's user-mode emulation, registered with binfmt_misc.
# Bookworm's own qemu 7.2 ignores MAP_FIXED_NOREPLACE, which makes every Wine
# start take about a minute; the qemu 10 of bookworm-backports takes well under
# a second. Its package is unpacked into QEMU_DIR, not installed.
QEMU_DIR=/opt/morvane/qemu
BINFMT=/proc/sys/fs/binfmt_misc

kernel_runs_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

fetch_backports_qemu() {
  local apt_dir="$QEMU_DIR/apt"
  echo "setup: downloading qemu-user from bookworm-backports and unpacking it into $QEMU_DIR"
  echo "setup: (not installed: dpkg and apt's own sources are left as they are)"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    > "$apt_dir/sources/backports.sources"
  local opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir/sources"
              -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${opts[@]}" update -q
  (cd "$apt_dir" && rm -f qemu-user_*.deb && apt-get "${opts[@]}" download qemu-user/bookworm-backports)
  rm -rf "$QEMU_DIR/root"
  dpkg-deb -x "$apt_dir"/qemu-user_*.deb "$QEMU_DIR/root"
}

register_qemu_i386() {
  local interpreter="$QEMU_DIR/root/usr/bin/qemu-i386"
  echo "setup: registering $interpreter with the kernel's binfmt_misc (system-wide, until the next"
  echo "setup: reboot: every 32-bit x86 program on this machine, not only Wine, runs under it;"
  echo "setup: undo with 'echo -1 > $BINFMT/qemu-i386')"
  if ! mountpoint -q "$BINFMT"; then
    echo "setup: mounting binfmt_misc on $BINFMT"
    as_root mount -t binfmt_misc binfmt_misc "$BINFMT"
  fi
  if [ -e "$BINFMT/qemu-i386" ]; then
    echo "setup: replacing the qemu-i386 entry already registered there"
    echo -1 | as_root tee "$BINFMT/qemu-i386" >/dev/null
  fi
  # i386 ELF executables and shared objects; F opens the interpreter now, so
  # it works inside any mount namespace later on.
  echo ":qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$interpreter:F" \
    | as_root tee "$BINFMT/register" >/dev/null
}

if ! kernel_runs_32bit; then
  echo "setup: this kernel cannot run 32-bit programs; running them under qemu-i386"
  # Without it only the 32-bit tests are lost: the rest still builds and runs.
  { [ -x "$QEMU_DIR/root/usr/bin/qemu-i386" ] || fetch_backports_qemu; } && register_qemu_i386 ||
    echo "setup: could not set up qemu-i386" >&2
  if ! kernel_runs_32bit; then
    echo "setup: 32-bit programs still cannot run; the win32 tests will fail" >&2
  fi
fi
echo "setup: all packages present"
