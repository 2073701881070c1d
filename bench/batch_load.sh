#!/usr/bin/env bash
# Load of the batch run: "morvelin <folder> /e" with fast analyse on (and silent mode, recursive scan)
# over generated trees of media files, measured with /usr/bin/time -v (wall time, peak resident
# memory). The files are hard links to the test fixtures and bundled samples that a reader of our own
# handles (files without a signature go to the playback probe whatever fast analyse says; the probe
# has its own benchmark), 200 per folder. The growth of the peak between two sizes, per file, is what
# one kept row costs: it must stay near the size of a row, not grow with the work done per file.
#
# Usage: bash bench/batch_load.sh [file counts, default 2000 20000]
# Builds a release tree of its own (build-bench) and works in bench/work/load (ignored by git).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/hardlink_tree.sh
counts=("$@")
((${#counts[@]})) || counts=(2000 20000)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF -DMORVELIN_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target morvelin >/dev/null
program="$PWD/build-bench/src/app/morvelin"

work="$PWD/bench/work/load"
mapfile -t sources < <(find tests/fixtures data/samples -type f \
  \( -name '*.avi' -o -name '*.mpg' -o -name '*.m1v' -o -name '*.m2v' -o -name '*.vob' -o -name '*.ogg' \
     -o -name '*.ogm' -o -name '*.ogv' -o -name '*.rm' -o -name '*.wmv' -o -name '*.wma' -o -name '*.flv' \
     -o -name '*.mkv' -o -name '*.webm' -o -name '*.mp4' -o -name '*.mov' -o -name '*.m4a' -o -name '*.3gp' \) \
  ! -path '*/fuzz/*' | sort)
echo "${#sources[@]} source files; $(nproc) cores"

# Settings of the run: fast analyse, silent, recursive scan.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/morvelin"
printf '%s\n' '[HKEY_LOCAL_MACHINE\Software\Morvelin]' '"ChScanRec"=dword:00000001' \
  '"ChSilent"=dword:00000001' '"ChFastScan"=dword:00000001' >"$XDG_CONFIG_HOME/morvelin/registry.txt"
export XDG_DATA_HOME="$work/data"  # the program's desktop files, if it writes any, stay here

printf '%-8s %10s %14s %10s\n' files "wall (s)" "peak RSS (KiB)" "rows"
previous_files=0 previous_peak=0
for count in "${counts[@]}"; do
  tree="$work/tree-$count"
  hardlink_tree "$tree" "$count" "${sources[@]}"
  run="$work/run-$count"
  rm -rf "$run" && mkdir -p "$run"
  (cd "$run" && /usr/bin/time -v "$program" "$tree" /e >stdout.txt 2>stderr.txt) || true
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$run/stderr.txt")
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$run/stderr.txt")
  rows=$(($(find "$run" -name '*.csv' -exec cat {} + | wc -l) - 1))
  seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$wall")
  printf '%-8s %10s %14s %10s\n' "$count" "$seconds" "$peak" "$rows"
  if ((previous_files)); then
    echo "   growth: $(((peak - previous_peak) * 1024 / (count - previous_files))) bytes per file from $previous_files to $count files"
  fi
  previous_files=$count previous_peak=$peak
done
