#!/usr/bin/env bash
# Bytes read and read calls of the readers that list streams, tags and chapters, for a 10-second file
# and a 200-second one (20 times as long) of each container, rich in tags, languages and titles,
# that ffmpeg writes into a scratch folder (not kept). The bytes must not grow with the length beyond
# the index the format keeps. Usage: bash bench/stream_list_reads.sh <bench_read_counts> [folder]
set -euo pipefail
counts=$1
work=${2:-/tmp/morvelin-stream-list-reads}
mkdir -p "$work"
video=(-f lavfi -i testsrc=size=160x120:rate=25)
tone() { echo "-f lavfi -i sine=sample_rate=$1:frequency=$2"; }
tags=(-metadata "title=Stream list" -metadata artist=Someone -metadata album=Album -metadata date=2024
      -metadata comment=Comment -metadata genre=Speech)
make() {  # name seconds arguments...
  local name=$1 seconds=$2
  shift 2
  [ -s "$work/$name" ] || ffmpeg -nostdin -v error -y "$@" -t "$seconds" "${tags[@]}" "$work/$name"
}
chapters="$work/chapters.txt"
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=500\nEND=1000\ntitle=Two\n' > "$chapters"
for length in 10:short 200:long; do
  seconds=${length%%:*} tag=${length##*:}
  # shellcheck disable=SC2046
  make "$tag.ts" "$seconds" "${video[@]}" $(tone 48000 440) $(tone 44100 660) -map 0 -map 1 -map 2 -c:v mpeg2video \
    -c:a mp2 -metadata:s:a:0 language=ger -metadata:s:a:1 language=eng -program st=0:st=1 -program st=2
  # shellcheck disable=SC2046
  make "$tag.ogg" "$seconds" "${video[@]}" $(tone 44100 440) $(tone 48000 660) -map 0 -map 1 -map 2 -c:v libtheora \
    -c:a:0 libvorbis -c:a:1 libopus -metadata:s:a:0 language=ger -metadata:s:a:1 language=eng
  # shellcheck disable=SC2046
  make "$tag.flac" "$seconds" $(tone 44100 440) -c:a flac
  # shellcheck disable=SC2046
  make "$tag.mp3" "$seconds" $(tone 44100 440) -i "$chapters" -map 0 -map_chapters 1 -c:a libmp3lame -write_id3v1 1
  # shellcheck disable=SC2046
  make "$tag.wav" "$seconds" $(tone 44100 440) -c:a pcm_s16le
  # shellcheck disable=SC2046
  make "$tag.avi" "$seconds" "${video[@]}" $(tone 44100 440) $(tone 22050 660) -map 0 -map 1 -map 2 -c:v mpeg4 \
    -c:a libmp3lame -metadata:s:a:0 title=Main -metadata:s:a:1 title=Second
  # shellcheck disable=SC2046
  make "$tag.wmv" "$seconds" "${video[@]}" $(tone 44100 440) $(tone 22050 660) -map 0 -map 1 -map 2 -c:v wmv2 \
    -c:a wmav2 -metadata:s:a:0 language=ger -metadata:s:a:1 language=eng
  # shellcheck disable=SC2046
  make "$tag.flv" "$seconds" "${video[@]}" $(tone 44100 440) -c:v flv -c:a libmp3lame
done
cd "$work"
"$counts" short.ts long.ts short.ogg long.ogg short.flac long.flac short.mp3 long.mp3 short.wav long.wav \
  short.avi long.avi short.wmv long.wmv short.flv long.flv
