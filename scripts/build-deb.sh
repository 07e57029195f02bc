#!/usr/bin/env bash
# Builds the Debian package, vicinoscope_VERSION_ARCH.deb in the top
# directory: a Release build in build-deb/ with Debian's hardening flags
# (dpkg-buildflags), its tests (skipped when DEB_BUILD_OPTIONS holds
# nocheck), then CPack's DEB generator. Arguments go to CMake's configure
# step, e.g. -DVICINO_WERROR=ON or -DVICINO_PACKAGE_MAINTAINER="Name <mail>".
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack's DEB generator finds the binary with `file` and its dependencies
# with dpkg-shlibdeps (dpkg-dev).
scripts/install-deps.sh dpkg-dev file
# CMake reads neither CPPFLAGS (-D_FORTIFY_SOURCE=2) nor the environment
# once its cache exists, so the flags go in explicitly.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DVICINO_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build build-deb -j"$(nproc)"
case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*) ;;
  *) ctest --test-dir build-deb --output-on-failure -j"$(nproc)" ;;
esac
rm -f build-deb/vicinoscope_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
cp build-deb/vicinoscope_*.deb .
ls vicinoscope_*.deb
