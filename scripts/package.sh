#!/usr/bin/env bash
# Makes the Debian package of the Linux program from the linux preset's
# build, build/linux/morvane_VERSION-RELEASE_ARCH.deb (CPack; what goes in is
# what `cmake --install` puts in /usr), and checks it with lintian: an error
# fails, warnings and notes are shown. Builds the preset first when needed;
# scripts/setup.sh installs lintian and dpkg-dev.
#
#   bash scripts/package.sh     then: sudo apt install ./build/linux/morvane_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset linux >/dev/null
cmake --build --preset linux
rm -f build/linux/morvane_*.deb
(cd build/linux && cpack -G DEB >cpack.log) || { cat build/linux/cpack.log >&2; exit 1; }
debs=(build/linux/morvane_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "package: cpack made no single .deb" >&2; exit 1; }
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"

# lintian's exit status is 0 unless it finds an error; it prints every tag
# it finds at the levels asked for (notes too, with --display-info).
echo "== lintian $deb"
status=0
lintian --display-info "$deb" || status=$?
if [ "$status" -ne 0 ]; then
  echo "package: lintian found errors in $deb (status $status)" >&2
  exit 1
fi
echo "package: lintian passed"
