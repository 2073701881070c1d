#!/usr/bin/env bash
# Installs the dependencies, builds Morvelin and runs its headless job on the bundled sample media.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target morvelin
./build-release/src/app/morvelin data/samples
