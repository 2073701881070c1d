#!/usr/bin/env bash
# Installs the dependencies, builds Morvelin and runs its headless job on the bundled sample media:
# "morvelin data/samples /e" analyses every sample and writes the file list's export into the folder
# it runs in (a temporary one here), which is then printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target morvelin

program="$PWD/build-release/src/app/morvelin"
samples="$PWD/data/samples"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Settings of their own, so that the run depends on this clone alone (the locale still picks the
# language). The export switch ends the program with exit code -1, seen here as 255.
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" "$program" "$samples" /e) || status=$?
if [ "$status" -ne 255 ]; then
  echo "morvelin ended with exit code $status" >&2
  exit 1
fi
export_file="$(find "$work" -maxdepth 1 -type f | head -n 1)"
if [ -z "$export_file" ]; then
  echo "morvelin wrote no export file" >&2
  exit 1
fi
echo "== $(basename "$export_file")"
cat "$export_file"
