#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for the given number of seconds, one after another.
#
#   bash fuzz/run-fuzzers.sh [seconds per target, default 600] [target name ...]
#
# Working corpora live in build-fuzz/corpus/<target> (seeded from the test fixtures, the shipped
# samples and data, fuzz/seeds and the public samples when present); findings land in build-fuzz/findings/<target>/ and a summary in
# build-fuzz/summary.txt. A finding becomes a regression input under tests/fixtures/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q </dev/null
  $sudo apt-get install -y -q --no-install-recommends "${need[@]}" </dev/null
fi
bash scripts/install-deps.sh

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVELIN_FUZZ=ON -DMORVELIN_SANITIZE=OFF -DMORVELIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzzers -j"$(nproc)"

if (($#)); then targets=("$@"); else mapfile -t targets <"$build/fuzz/targets.txt"; fi
mapfile -t seeds <"$build/fuzz/corpus-paths.txt"
# Real-world files beside the repository make better seeds, when this machine has them (they are
# read from there, never copied into the project).
public="${MORVELIN_PUBLIC_SAMPLES:-../shared/public_media_samples}"
[ -d "$public" ] && seeds+=("$public")

: >"$build/summary.txt"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  for seed in "${seeds[@]}"; do
    [ -e "$seed" ] || continue
    find "$seed" -type f -size -1024k -exec cp -n -t "$corpus" {} + 2>/dev/null || true
  done
  echo "== $target: ${seconds}s" | tee -a "$build/summary.txt"
  # One worker in fork mode keeps fuzzing after a finding until the time is up; every finding is
  # kept in $findings.
  status=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$target" "$corpus" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" >"$build/findings/$target.log" 2>&1 || status=$?
  tail -n 3 "$build/findings/$target.log" | tee -a "$build/summary.txt"
  found=$(find "$findings" -type f | wc -l)
  echo "   exit $status, $found finding(s) in $findings" | tee -a "$build/summary.txt"
done
