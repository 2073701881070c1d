#!/usr/bin/env bash
# Bytes read and read calls per audio format, for a 2-second file and a 10-minute one that ffmpeg
# writes into a scratch folder (not kept). Usage: bash bench/audio_reads.sh <bench_read_counts> [folder]
set -euo pipefail
counts=$1
work=${2:-/tmp/morvelin-audio-reads}
mkdir -p "$work"
make() {  # name seconds options...
  local name=$1 seconds=$2
  shift 2
  [ -s "$work/$name" ] || ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:sample_rate=48000" -t "$seconds" -ac 2 "$@" "$work/$name"
}
for length in 2:short 600:long; do
  seconds=${length%%:*} tag=${length##*:}
  make "$tag.mp3" "$seconds" -c:a libmp3lame -b:a 128k
  make "$tag.aac" "$seconds" -c:a aac -b:a 128k -f adts
  make "$tag.ac3" "$seconds" -c:a ac3
  make "$tag.eac3" "$seconds" -c:a eac3
  make "$tag.dts" "$seconds" -strict -2 -c:a dca
  make "$tag.flac" "$seconds" -c:a flac
  make "$tag.wav" "$seconds" -c:a pcm_s16le
  make "$tag-opus.ogg" "$seconds" -c:a libopus -b:a 64k
  make "$tag-vorbis.ogg" "$seconds" -c:a libvorbis
  make "$tag-flac.ogg" "$seconds" -c:a flac -f ogg
done
cd "$work"
"$counts" short.* long.* short-*.ogg long-*.ogg
