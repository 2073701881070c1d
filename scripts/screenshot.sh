#!/usr/bin/env bash
# Takes the pictures in docs/: the main window under the offscreen platform with the bundled samples
# loaded (in English, in German, under a dark palette), the About dialog under the dark palette, and
# the codecs page with the video decoders and its filter in use; each started the way the program
# starts, with settings of its own (nothing of the user's is read or written).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-screenshot -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-screenshot --target morvelin_screenshot
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
mkdir -p docs
take() {  # take <output> <view> [filter]
  XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" LC_ALL=C \
    ./build-screenshot/tests/morvelin_screenshot "$1" data/samples "${@:2}"
  echo "$1 written"
}
take docs/screenshot.png main
take docs/screenshot-german.png german
take docs/screenshot-dark.png dark
take docs/about-dark.png about-dark
take docs/codecs-page.png codecs MPEG-4
