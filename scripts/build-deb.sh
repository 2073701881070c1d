#!/usr/bin/env bash
# Builds the Debian package (build-deb/morvelin_<version>_<architecture>.deb) from a Release build
# installed under /usr, and checks it: its control data (the Depends line holds the libraries
# dpkg-shlibdeps found, in the program and its modules, and the run-time packages named in
# packaging/DebianPackage.cmake) and its file list (the program, its modules, its data, the desktop
# entry, the icons, the manual page).
# scripts/check-deb-in-chroot.sh then installs it on a fresh Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVELIN_BUILD_TESTS=OFF >/dev/null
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
            ./usr/share/icons/hicolor/48x48/apps/morvelin.png ./usr/share/man/man1/morvelin.1.gz; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
echo "$deb"
