#!/usr/bin/env bash
# Builds the release packages into dist/, each with a SHA-256 checksum file beside it
# (sha256sum's form: `sha256sum -c tavrenso_1.6.0_amd64.deb.sha256`):
#   tavrenso_VERSION_ARCH.deb       the Linux build, packed by cpack -G DEB
#   tavrenso-VERSION-win64.zip      the mingw-w64 build, packed by cpack -G ZIP
# Both are built from nothing, in build/dist-deb and build/dist-win, so that they hold only
# what the checkout gives. Needs cmake, g++, dpkg-dev and g++-mingw-w64-x86-64-posix
# (tools/checks/80-release.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

if [ -n "$(git status --porcelain 2>/dev/null)" ]; then
  echo "release.sh: note: the checkout has changes that are not committed; they are in the packages"
fi
rm -rf build/dist-deb build/dist-win dist
mkdir -p dist build

# Each step's output goes to build/release.log, and is shown only when the step fails.
log=build/release.log
: >"$log"
step() {
  echo "== $*" >>"$log"
  "$@" >>"$log" 2>&1 || { cat "$log"; echo "release.sh: failed: $*"; return 1; }
}

# The Debian package, compiled with the flags Debian builds its own packages with
# (hardening: stack protector, fortified calls, read-only relocations, bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
step cmake -S . -B build/dist-deb -DCMAKE_BUILD_TYPE=Release -DTAVRENSO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
step cmake --build build/dist-deb -j "$jobs"
step cpack --config build/dist-deb/CPackConfig.cmake -B "$PWD/build/dist-deb"
cp build/dist-deb/*.deb dist/

step cmake -S . -B build/dist-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release
step cmake --build build/dist-win -j "$jobs"
step cpack --config build/dist-win/CPackConfig.cmake -B "$PWD/build/dist-win"
cp build/dist-win/*.zip dist/

cd dist
for artifact in *.deb *.zip; do
  sha256sum "$artifact" >"$artifact.sha256"
done
ls -l
