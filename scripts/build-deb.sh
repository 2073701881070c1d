#!/usr/bin/env bash
# Builds the Debian package (build-deb/morvelin_<version>-<revision>_<architecture>.deb) from a
# Release build installed under /usr, compiled and linked with the distribution's flags
# (dpkg-buildflags, with every hardening feature), and checks it: its control data (the Depends line
# holds the libraries dpkg-shlibdeps found, in the program and its modules, and the run-time packages
# named in packaging/DebianPackage.cmake), its file list (the program, its modules, its data, the
# desktop entry, the icons, the manual page, the copyright file and the change log) and lintian's
# verdict, which must hold no error and no warning.
# scripts/check-deb-in-chroot.sh then installs it on a fresh Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVELIN_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build build-deb -j"${JOBS:-$(nproc)}"
rm -f build-deb/morvelin_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb="$(ls build-deb/morvelin_*.deb)"
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== dpkg-deb -I $deb"
dpkg-deb -I "$deb"
echo "== dpkg-deb -c $deb"
dpkg-deb -c "$deb"

depends="$(dpkg-deb -f "$deb" Depends)"
for package in libqt6widgets6 libqt6network6 libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libc6 \
               gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad \
               gstreamer1.0-plugins-ugly gstreamer1.0-libav shared-mime-info xdg-utils; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
files="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
modules="./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/morvelin"
for file in ./usr/bin/morvelin "$modules/libmorvelin-window.so" "$modules/libmorvelin-gstreamer.so" \
            ./usr/share/morvelin/codecs.xml ./usr/share/morvelin/lang/English.txt \
            ./usr/share/applications/morvelin.desktop ./usr/share/icons/hicolor/scalable/apps/morvelin.svg \
            ./usr/share/icons/hicolor/48x48/apps/morvelin.png ./usr/share/man/man1/morvelin.1.gz \
            ./usr/share/doc/morvelin/copyright ./usr/share/doc/morvelin/changelog.Debian.gz; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done

version="$(dpkg-deb -f "$deb" Version)"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/morvelin/changelog.Debian.gz | gzip -dc | sed -n 1p |
  grep -qF "morvelin ($version) " || fail "the change log's newest entry is not version $version (packaging/debian/changelog.in)"

echo "== lintian $deb"
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
# Errors and warnings fail the check; lintian's informational notes are shown but let pass.
verdict="$(lintian --fail-on none --display-info "$deb" 2>&1)" || fail "lintian could not check the package: $verdict"
echo "${verdict:-(nothing to say)}"
if grep -qE '^(E|W): ' <<<"$verdict"; then fail "lintian reports errors or warnings"; fi
echo "$deb"
