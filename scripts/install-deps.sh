#!/usr/bin/env bash
# Installs what Morvelin needs to build, test and run, from Debian's packages (Debian 12), and the
# packages named as arguments.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  libgtest-dev
  ffmpeg ogmtools mkvtoolnix
  xvfb xauth
  desktop-file-utils shared-mime-info libglib2.0-bin xdg-utils
  # the icons rendered from their drawing, the manual page's check, the .deb's library dependencies
  librsvg2-bin man-db dpkg-dev
  # the scan on a Dask cluster (contrib/cluster/) and its test
  python3-dask python3-distributed
  # the package's check against Debian's policy
  lintian
)
# A script that needs more for itself names it (the screenshots: a window manager).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q </dev/null
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
