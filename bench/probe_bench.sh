#!/usr/bin/env bash
# Benchmark of the playback probe: its time per file, and the whole analysis of a folder of a few
# hundred generated files with fast analyse on and off; each with GStreamer in the process and in the
# program's framework worker, which is what the program runs. Builds a release tree of its own (build-bench)
# and works in bench/work/ (ignored by git). Usage: bash bench/probe_bench.sh [copies per kind, 50]
set -euo pipefail
cd "$(dirname "$0")/.."
copies=${1:-50}
work=bench/work/probe
seeds=bench/work/probe-seeds

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF -DMORVELIN_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target probe_bench >/dev/null

# Six kinds of file, two seconds of 320x240 pictures and a 44.1 kHz tone each, as ffmpeg writes them.
mkdir -p "$seeds"
src="-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 2"
make_seed() { [ -s "$seeds/$1" ] || ffmpeg -v error -y $2 "$seeds/$1"; }
make_seed clip.avi "$src -c:v mpeg4 -vtag XVID -c:a libmp3lame -b:a 128k"
make_seed clip.mp4 "$src -c:v libx264 -preset veryfast -c:a aac -b:a 128k"
make_seed clip.mkv "$src -c:v libx264 -preset veryfast -c:a aac -b:a 128k"
make_seed clip.webm "$src -c:v libvpx -b:v 300k -c:a libvorbis"
make_seed tone.mp3 "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 2 -c:a libmp3lame -b:a 128k"
make_seed tone.wav "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 2 -c:a pcm_s16le"

rm -rf "$work" && mkdir -p "$work"
for seed in "$seeds"/*; do
  name=$(basename "$seed")
  for i in $(seq -w 1 "$copies"); do cp "$seed" "$work/${name%.*}-$i.${name##*.}"; done
done
echo "$(ls "$work" | wc -l) files in $work; $(nproc) cores; $(gst-inspect-1.0 --version | head -1)"

# A plugin registry of the benchmark's own; it is built by a first run that is not measured.
export GST_REGISTRY="$PWD/bench/work/gst-registry.bin"
./build-bench/bench/probe_bench "$seeds" >/dev/null
./build-bench/bench/probe_bench "$work"
