#!/usr/bin/env bash
# Files per second of the scan on a Dask cluster (contrib/cluster/morvelin-cluster) against
# `morvelin --jsonl` alone on the same list, with fast analyse: the driver's overhead on one machine,
# with one worker and with two, and its second run over the unchanged tree. The tree is hard links of
# the test fixtures and bundled samples that a reader of our own handles, 200 per folder.
#
# Usage: bash bench/cluster.sh [file count, default 5000]
# Builds a release tree of its own (build-bench) unless MORVELIN names a program; works in
# bench/work/cluster (ignored by git).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/hardlink_tree.sh
count=${1:-5000}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
if [ -z "${MORVELIN:-}" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF -DMORVELIN_BUILD_BENCH=ON >/dev/null
  cmake --build build-bench --target morvelin morvelin-gstreamer >/dev/null
  MORVELIN="$PWD/build-bench/src/app/morvelin"
fi
driver="$PWD/contrib/cluster/morvelin-cluster"

work="$PWD/bench/work/cluster"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mapfile -t sources < <(find tests/fixtures data/samples -type f \
  \( -name '*.avi' -o -name '*.mpg' -o -name '*.ogg' -o -name '*.rm' -o -name '*.wmv' -o -name '*.flv' \
     -o -name '*.mkv' -o -name '*.mp4' -o -name '*.mp3' -o -name '*.flac' -o -name '*.ts' \) \
  ! -path '*/fuzz/*' ! -path '*/hostile/*' | sort)
tree="$work/tree-$count"
hardlink_tree "$tree" "$count" "${sources[@]}"
echo "$count files (hard links of ${#sources[@]}); $(nproc) cores; $MORVELIN"
find "$tree" -type f | sort >"$work/list.txt"
"$MORVELIN" --jsonl --fast <"$work/list.txt" >/dev/null 2>&1 || true  # the decoders' answers kept

# timed <label> <command...>: wall seconds, files per second and the processor seconds of the command
# and all it started (the cluster's processes and the morvelins they ran): on a busy machine the wall
# time says little, the processor time what the driver costs.
timed() {
  local label=$1; shift
  /usr/bin/time -o "$work/time.txt" -f "%e %U %S" "$@" >/dev/null 2>"$work/stderr.txt" || [ $? -eq 1 ]
  read -r wall user system <"$work/time.txt"
  awk -v l="$label" -v w="$wall" -v u="$user" -v s="$system" -v n="$count" \
    'BEGIN { printf "%-42s %7.2f s %6.0f files/s %7.2f s cpu\n", l, w, n / w, u + s }'
  sed -n 's/^morvelin-cluster: \(analysed .*\), .* batches failed/    (\1)/p' "$work/stderr.txt"
}

for run in 1 2; do
  timed "morvelin --jsonl --fast (run $run)" sh -c "\"$MORVELIN\" --jsonl --fast <\"$work/list.txt\""
done
for workers in 1 2; do
  out="$work/out-$workers/media.jsonl"
  rm -rf "$(dirname "$out")" && mkdir -p "$(dirname "$out")"
  timed "driver, $workers worker(s), first run" "$driver" --fast --workers "$workers" --morvelin "$MORVELIN" -o "$out" "$tree"
  timed "driver, $workers worker(s), nothing changed" "$driver" --fast --workers "$workers" --morvelin "$MORVELIN" -o "$out" "$tree"
  cmp <(grep -c . "$out") <(echo "$count") >/dev/null || echo "    the output does not hold $count lines" >&2
done
