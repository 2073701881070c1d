#!/usr/bin/env bash
# Files of today, rich in streams: languages, subtitles, chapters, tags, HDR and rotation, in each
# container the program reads them from; a short file and one 20 times as long of each. Prints, for
# one build of the program, the bytes it reads from each file (strace, fast analyse) and the fast
# analyse's time per file over the folder (the median of 5 batch runs). Not part of the test run.
#
#   bash bench/streams.sh                      # the Release build in build-bench/ (made if missing)
#   bash bench/streams.sh path/to/morvelin     # another build, to compare before and after
#
# Works in bench/work/streams/ (ignored by git).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/bench/work/streams
files=$work/files
mkdir -p "$files" "$work/run"

morvelin=${1:-}
if [ -z "$morvelin" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF -DMORVELIN_BUILD_BENCH=ON >/dev/null
  cmake --build build-bench --target morvelin >/dev/null
  morvelin=$root/build-bench/src/app/morvelin
fi
morvelin=$(realpath "$morvelin")

# --- the media ---------------------------------------------------------------------------------------
src=$work/src
mkdir -p "$src"
ff() { ffmpeg -v error -y "$@"; }
[ -s "$src/chapters.txt" ] || cat >"$src/chapters.txt" <<'EOF'
;FFMETADATA1
title=Streams of today
artist=Bench Band
album=Bench Album
date=2026
comment=made by bench/streams.sh
[CHAPTER]
TIMEBASE=1/1000
START=0
END=1000
title=Opening
[CHAPTER]
TIMEBASE=1/1000
START=1000
END=2000
title=Second part
EOF
[ -s "$src/fr.srt" ] || printf '1\n00:00:00,100 --> 00:00:01,500\nBonjour, le monde\n\n2\n00:00:01,600 --> 00:00:01,900\nAu revoir\n' >"$src/fr.srt"
[ -s "$src/cover.png" ] || ff -f lavfi -i color=c=orange:s=64x64 -frames:v 1 "$src/cover.png"

# make <name> <seconds> <ffmpeg arguments after the inputs...>: the file at that length, once.
pic() { echo "-f lavfi -i testsrc=size=$1:rate=25,noise=alls=8:allf=t"; }
tone() { echo "-f lavfi -i sine=frequency=$1:sample_rate=48000"; }
make() {
  local name=$1 seconds=$2; shift 2
  [ -s "$files/$name" ] || ff "$@" -t "$seconds" "$files/$name"
}
for length in 2 40; do
  x=$([ "$length" = 2 ] && echo "" || echo "-x20")
  # The issue's example: HEVC Main 10 with PQ, three audio tracks in three languages, French subtitles,
  # two chapters and a title.
  make "mkv-hdr$x.mkv" "$length" $(pic 640x360) $(tone 440) $(tone 550) $(tone 660) -i "$src/fr.srt" -i "$src/chapters.txt" \
    -map 0:v -map 1:a -map 2:a -map 3:a -map 4:s -map_metadata 5 -map_chapters 5 \
    -c:v libx265 -preset ultrafast -pix_fmt yuv420p10le -x265-params log-level=error:hdr10=1 \
    -color_primaries bt2020 -color_trc smpte2084 -colorspace bt2020nc \
    -c:a:0 libopus -b:a:0 64k -c:a:1 ac3 -ac:a:1 6 -c:a:2 ac3 -ac:a:2 2 -c:s srt \
    -metadata:s:a:0 language=eng -metadata:s:a:0 title=English -metadata:s:a:1 language=ger \
    -metadata:s:a:1 title="Deutsch 5.1" -metadata:s:a:2 language=spa -metadata:s:s:0 language=fre \
    -disposition:a:0 default -disposition:s:0 forced
  make "webm-vp9$x.webm" "$length" $(pic 320x240) $(tone 440) -c:v libvpx-vp9 -deadline realtime -c:a libopus \
    -metadata:s:a:0 language=eng -metadata title="WebM of today"
  make "mp4-rotated$x.mp4" "$length" $(pic 320x240) $(tone 440) $(tone 550) -i "$src/fr.srt" -i "$src/chapters.txt" \
    -map 0:v -map 1:a -map 2:a -map 3:s -map_metadata 4 -map_chapters 4 -c:v libx264 -preset ultrafast \
    -c:a aac -b:a 64k -c:s mov_text -metadata:s:a:0 language=eng -metadata:s:a:1 language=ita \
    -metadata:s:s:0 language=fre -metadata:s:v:0 rotate=90
  make "mov-prores$x.mov" "$length" $(pic 320x240) $(tone 440) -c:v prores -c:a pcm_s16le -metadata title="QuickTime of today"
  make "ts-two-languages$x.ts" "$length" $(pic 320x240) $(tone 440) $(tone 550) -map 0:v -map 1:a -map 2:a \
    -c:v mpeg2video -c:a mp2 -metadata:s:a:0 language=eng -metadata:s:a:1 language=deu
  make "ogg-vorbis$x.ogg" "$length" $(tone 440) -i "$src/chapters.txt" -map 0:a -map_metadata 1 -c:a libvorbis \
    -metadata:s:a:0 language=eng
  make "flac-tags$x.flac" "$length" $(tone 440) -i "$src/chapters.txt" -i "$src/cover.png" -map 0:a -map 2:v \
    -map_metadata 1 -c:a flac -c:v png -disposition:v attached_pic
  make "mp3-id3$x.mp3" "$length" $(tone 440) -i "$src/chapters.txt" -map 0:a -map_metadata 1 -map_chapters 1 \
    -c:a libmp3lame -b:a 128k -id3v2_version 4 -write_id3v1 1
  make "wav-info$x.wav" "$length" $(tone 440) -i "$src/chapters.txt" -map 0:a -map_metadata 1 -c:a pcm_s24le
  make "avi-two-audio$x.avi" "$length" $(pic 320x240) $(tone 440) $(tone 550) -i "$src/chapters.txt" \
    -map 0:v -map 1:a -map 2:a -map_metadata 3 -c:v mpeg4 -c:a mp3 -metadata:s:a:0 title=Commentary
  make "asf-two-audio$x.wmv" "$length" $(pic 320x240) $(tone 440) $(tone 550) -i "$src/chapters.txt" \
    -map 0:v -map 1:a -map 2:a -map_metadata 3 -c:v wmv2 -c:a wmav2 -metadata:s:a:0 language=eng \
    -metadata:s:a:1 language=fre
done

# --- measuring ---------------------------------------------------------------------------------------
config=$work/config
mkdir -p "$config/morvelin"
cat >"$config/morvelin/registry.txt" <<EOF
[HKEY_LOCAL_MACHINE]

[HKEY_LOCAL_MACHINE\\Software]

[HKEY_LOCAL_MACHINE\\Software\\Morvelin]
@=sz:"$root/data"
"ChFastScan"=dword:00000001
EOF
run() { (cd "$work/run" && XDG_CONFIG_HOME=$config "$morvelin" "$@" >/dev/null 2>&1) || true; }

echo "Program: $morvelin"
echo "| file                         |     size (B) |   read (B) | calls |"
echo "|------------------------------|--------------|------------|-------|"
for f in "$files"/*; do
  log=$(mktemp)
  (cd "$work/run" && XDG_CONFIG_HOME=$config strace -f -e trace=read,pread64 -P "$f" -o "$log" "$morvelin" "$f" /e >/dev/null 2>&1) || true
  awk -v name="$(basename "$f")" -v size="$(stat -c %s "$f")" '
    /(read|pread64)\(/ && /= [0-9]+$/ { bytes += $NF; calls++ }
    END { printf "| %-28s | %12d | %10d | %5d |\n", name, size, bytes, calls }' "$log"
  rm -f "$log"
done

n=$(ls "$files" | wc -l)
walls=()
for r in 1 2 3 4 5; do
  start=$(date +%s%N)
  run "$files" /e
  walls+=($((($(date +%s%N) - start) / 1000)))
done
median=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 3p)
awk -v us="$median" -v n="$n" 'BEGIN { printf "Fast analyse: %d files in %.1f ms (median of 5), %.2f ms per file\n", n, us / 1000, us / 1000 / n }'
