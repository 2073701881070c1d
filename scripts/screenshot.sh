#!/usr/bin/env bash
# Takes docs/screenshot.png and docs/codecs-page.png: the main window under the offscreen platform with the bundled samples
# loaded, started the way the program starts, with settings of its own (nothing of the user's is read
# or written).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-screenshot -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-screenshot --target morvelin_screenshot
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
mkdir -p docs
XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config" LC_ALL=C \
  ./build-screenshot/tests/morvelin_screenshot docs/screenshot.png data/samples
XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config" LC_ALL=C \
  ./build-screenshot/tests/morvelin_screenshot docs/codecs-page.png data/samples codecs
echo "docs/screenshot.png and docs/codecs-page.png written"
