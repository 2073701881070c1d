#!/usr/bin/env bash
# Installs the dependencies, builds Morvelin with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test: the quick ones first, so that a fault there shows within a minute, then the rest
# (the tests labelled slow, and any without a label). Fails when either part fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVELIN_SANITIZE=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir build-tests --output-on-failure -j"$(nproc)" -L '^quick$' || status=1
ctest --test-dir build-tests --output-on-failure -j"$(nproc)" -LE '^quick$' || status=1
exit "$status"
