#!/usr/bin/env bash
# The batch run on damaged, unfinished and hostile files, each alone: a real file's head then zeros up
# to gigabytes (sparse: no disk is used), size fields that claim gigabytes, a file that grows while it
# is read, files that crash GStreamer's RealMedia demuxer, a folder under a 3 GiB address-space limit
# and a tree deeper than PATH_MAX. Prints one markdown row per case: wall time, bytes read (rchar) and
# read calls (syscr) of the program and every process it started (a process' /proc/<pid>/io includes
# its reaped children, so the shell that ran the program reads its own), the largest resident size of
# any of them, and what the row or the reason said.
#
#   bash bench/hostile_table.sh [program]   # default: build-release/src/app/morvelin, built first
#
# The analysis runs with the default settings: the playback test, in the framework's worker, for
# every file whose codecs are not known to be installed (and every audio-only file). Works in a
# temporary folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
if (($#)); then
  program=$(realpath "$1")
else
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF >/dev/null
  cmake --build build-release --target morvelin >/dev/null
  program=$root/build-release/src/app/morvelin
fi
fixtures=$root/tests/fixtures
hostile_samples=$root/../shared/hostile_samples
[ -d "$hostile_samples" ] || hostile_samples=/work/shared/hostile_samples
limit_s=300  # a run still going after this is stopped and shown as such

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/media"

# --- bytes -------------------------------------------------------------------------------------------
bytes() { local b; for b in "$@"; do printf "\\x$(printf %02x "$b")"; done; }
le32() { bytes $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
be32() { bytes $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)); }
le64() { le32 $(($1 & 0xFFFFFFFF)); le32 $(($1 >> 32)); }
be32_at() { od -An -tu1 -j"$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
offset_of() { grep -obUa -m1 "$2" "$1" | head -1 | cut -d: -f1; }
patch() { dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }  # standard input over the file at offset
head_of() { head -c "${2:-65536}" "$fixtures/$1"; }

GiB=$((1 << 30)) MiB=$((1 << 20))
media=$work/media

# --- the cases -----------------------------------------------------------------------------------------
{ printf RIFF; le32 0; printf 'AVI '; } >"$media/riff-size-0.avi"
truncate -s $((5 * GiB)) "$media/riff-size-0.avi"

head_of avi/mpeg4-mp3.avi >"$media/head-then-zeros.avi"
truncate -s $((64 * MiB)) "$media/head-then-zeros.avi"

# A header list whose video stream has two zero-size format chunks.
{
  printf RIFF; le32 0; printf 'AVI LIST'; le32 160; printf 'hdrlavih'; le32 56; head -c 56 /dev/zero
  printf LIST; le32 84; printf strlstrh; le32 56; printf vids; head -c 52 /dev/zero
  printf strf; le32 0; printf strf; le32 0
} >"$media/zero-size-strf.avi"
truncate -s $((32 * MiB)) "$media/zero-size-strf.avi"

flv_header() { printf FLV; bytes 1 5; be32 9; }
flv_header >"$media/zeros-after-header.flv"
cp --sparse=always "$media/zeros-after-header.flv" "$media/zeros-after-header-5g.flv"
truncate -s $((64 * MiB)) "$media/zeros-after-header.flv"
truncate -s $((5 * GiB)) "$media/zeros-after-header-5g.flv"

# A script tag of 16 MiB: onMetaData, then an ECMA array claiming 4 billion entries.
{ flv_header; be32 0; bytes 18 255 255 255 0 0 0 0 0 0 0 2 0 10; printf onMetaData; bytes 8 255 255 255 255; } \
  >"$media/script-16m.flv"
truncate -s $((5 * GiB)) "$media/script-16m.flv"

for f in asf/wmv1_wmav2.wmv ogg/theora_vorbis.ogv mkv/h264-aac.mkv; do
  name=head-then-zeros.${f##*.}
  head_of "$f" >"$media/$name"
  truncate -s $((5 * GiB)) "$media/$name"
done

# The movie box moved to the front by ffmpeg's faststart, its size made 4 GiB (64-bit form) or 1 GiB.
mp4=$fixtures/mp4/h264-aac-faststart.mp4
moov=$(($(offset_of "$mp4" moov) - 4))
moov_size=$(be32_at "$mp4" "$moov")
moov_body() { tail -c +$((moov + 9)) "$mp4" | head -c $((moov_size - 8)); }
{ head -c "$moov" "$mp4"; be32 1; printf moov; be32 1; be32 0; moov_body; } >"$media/moov-4g.mp4"
{ head -c "$moov" "$mp4"; be32 $GiB; printf moov; moov_body; } >"$media/moov-1g.mp4"
truncate -s $((5 * GiB)) "$media/moov-4g.mp4" "$media/moov-1g.mp4"

# An ID3v2 tag of 256 MiB (less one byte: the most its 28 size bits hold), the MP3 frames after it.
{ printf ID3; bytes 4 0 0 127 127 127 127; } >"$media/id3-256m.mp3"
truncate -s $((10 + 0x0FFFFFFF)) "$media/id3-256m.mp3"
cat "$fixtures/audio/cbr.mp3" >>"$media/id3-256m.mp3"

head_of wav/pcm_s16le.wav >"$media/head-then-zeros.wav"
truncate -s $((5 * GiB)) "$media/head-then-zeros.wav"

{ printf RIFF; le32 0; printf 'AVI LIST'; le32 0xFFFFFFF0; printf hdrl; } >"$media/hdrl-4g.avi"
{ printf RIFF; le32 0; printf 'WAVEfmt '; le32 0xFFFFFFF0; tail -c +21 "$fixtures/wav/pcm_s16le.wav" | head -c 16; } \
  >"$media/fmt-4g.wav"
head_of asf/wmv1_wmav2.wmv >"$media/header-4g.wmv"
le64 $((4 * GiB)) | patch "$media/header-4g.wmv" 16
truncate -s $((5 * GiB)) "$media/hdrl-4g.avi" "$media/fmt-4g.wav" "$media/header-4g.wmv"

# An AVI as a recorder leaves it while recording (RIFF and movi sizes 0), video chunks appended to it
# at about 4 MB/s while it is read.
avi=$fixtures/avi/mpeg4-mp3.avi
movi=$(offset_of "$avi" movi)
head -c $((movi + 4)) "$avi" >"$media/being-recorded.avi"
le32 0 | patch "$media/being-recorded.avi" 4
le32 0 | patch "$media/being-recorded.avi" $((movi - 4))
for ((i = 0; i < 10; i++)); do printf 00dc; le32 4088; head -c 4088 /dev/zero; done >"$work/chunks"

# A folder of good files with the two that crash GStreamer's RealMedia demuxer.
if [ -f "$hostile_samples/realmedia-mutated-1.rm" ]; then
  mkdir -p "$work/realmedia-folder"
  cp "$root"/data/samples/clip-* "$hostile_samples"/realmedia-mutated-*.rm "$work/realmedia-folder/"
fi

# A folder with the 4 GiB movie box and a good MP4, run under a 3 GiB address-space limit.
mkdir -p "$work/moov-folder"
cp --sparse=always "$media/moov-4g.mp4" "$work/moov-folder/"
cp "$fixtures/mp4/h264-aac.mp4" "$work/moov-folder/good.mp4"

# A file 4,451 characters down a tree of 200-character folder names (deeper than PATH_MAX, 4096).
mkdir -p "$work/deep" && deep_file=$work/deep
(
  cd "$work/deep"
  level=$(printf 'd%.0s' {1..199})
  while ((${#deep_file} < 4451 - 200 - 15)); do
    mkdir "$level" && cd "$level"
    deep_file+=/$level
  done
  name=$(printf 'x%.0s' $(seq 1 $((4451 - ${#deep_file} - 5)))).mp3
  cp "$fixtures/audio/cbr.mp3" "$name"
  printf '%s' "$deep_file/$name" >"$work/deep-file"
)

# --- the runs ------------------------------------------------------------------------------------------
settings() {  # registry.txt with the given values, the defaults otherwise
  export XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_CONFIG_HOME/morvelin"
  printf '%s\n' '[HKEY_LOCAL_MACHINE\Software\Morvelin]' "$@" >"$XDG_CONFIG_HOME/morvelin/registry.txt"
}
settings
export XDG_DATA_HOME=$work/data GST_REGISTRY=$work/gst-registry.bin LC_ALL=C
(cd "$work" && "$program" "$fixtures/avi/mpeg4-mp3.avi" /e >/dev/null 2>&1) || true  # builds the registry

human() { numfmt --to=iec-i --suffix=B --format=%.1f "$1"; }

# Runs the batch run on the paths in a folder of its own; prints the table row. RLIMIT_AS (KiB) from
# $address_space_kib when set.
measure() {
  local label=$1 before=$2 run
  shift 2
  run=$work/run-$((++runs))
  mkdir "$run"
  (
    cd "$run"
    AS_KIB=${AS_KIB:-} /usr/bin/time -f '%e %M' -o time.txt sh -c '
      [ -z "$AS_KIB" ] || ulimit -v "$AS_KIB"
      timeout -s KILL '"$limit_s"' "$@" /e >stdout.txt 2>stderr.txt; echo $? >status.txt
      cat /proc/$$/io >io.txt' sh "$program" "$@"
  ) || true
  local wall rss rchar syscr status said
  read -r wall rss <"$run/time.txt"
  rchar=$(awk '/^rchar:/ { print $2 }' "$run/io.txt")
  syscr=$(awk '/^syscr:/ { print $2 }' "$run/io.txt")
  status=$(cat "$run/status.txt")
  if [ "$status" = 137 ]; then
    said="stopped after $limit_s s"
  elif [ ! -f "$run/morvelin-list.csv" ]; then
    said="no export (exit $status)"
  else
    # Each row's container, video and audio codec (of a folder: how many rows, and the rows of the
    # hostile files), then the messages.
    said=$(tr -d '\r' <"$run/morvelin-list.csv" | awk -F';' '
      NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i; next }
      {
        gsub(/"/, "")
        row = $at["Container"] " " $at["Video codec"] " / " $at["A1 codec"]
        if (++rows == 1) first = row
        if ($1 ~ /mutated|moov-4g/) hostile = hostile (hostile == "" ? "" : "; ") row
      }
      END { printf "%s", rows == 1 ? first : rows " rows: " hostile }')
    [ -s "$run/stderr.txt" ] && said+=" — $(sed -E 's/^\(morvelin:[0-9]+\): //; s/^Morvelin: //; s/ \(file: .*\)$//; s/\|/\\|/g' "$run/stderr.txt" | sort -u | head -3 | paste -sd';')"
  fi
  printf '| %s | %s | %s s | %s | %s | %s | %s |\n' "$label" "$before" "$wall" "$(human "$rchar")" "$syscr" \
    "$(human $((rss * 1024)))" "$said"
}
runs=0

echo "$(git -C "$root" describe --always --dirty) on $(nproc) cores, GStreamer $(dpkg-query -W -f='${Version}' libgstreamer1.0-0 2>/dev/null)"
echo
echo '| file | before | wall | bytes read | read calls | peak memory | row or reason |'
echo '|---|---|---|---|---|---|---|'
measure 'AVI, `RIFF` size 0 + `AVI ` then zeros, 5 GiB' '> 7 min at full CPU, stopped by hand (32.8 min, 671 million reads to its end)' "$media/riff-size-0.avi"
measure 'AVI of zeros after a real head, 64 MiB' '24 s, 8.4 million read calls' "$media/head-then-zeros.avi"
measure 'AVI with zero-size `strf`, 32 MiB' '192 MiB of reads' "$media/zero-size-strf.avi"
measure 'FLV of zeros after the header, 64 MiB' '17 s, 6.5 million reads' "$media/zeros-after-header.flv"
measure 'FLV of zeros after the header, 5 GiB' 'not done after 120 s' "$media/zeros-after-header-5g.flv"
measure 'FLV with a 16 MiB script tag, 5 GiB' '10 GB read in 32 s' "$media/script-16m.flv"
measure 'ASF of zeros after a real head, 5 GiB' '1.8 GB read (5 s probe bound)' "$media/head-then-zeros.wmv"
measure 'Ogg of zeros after a real head, 5 GiB' '11.5 GB read (5 s probe bound)' "$media/head-then-zeros.ogv"
measure 'Matroska of zeros after a real head, 5 GiB' '2.1 GB read (5 s probe bound)' "$media/head-then-zeros.mkv"
measure 'MP4 whose moov declares 4 GiB, 5 GiB' '4.1 GB of memory and reads, no row' "$media/moov-4g.mp4"
measure 'MP4 whose moov declares 1 GiB, 5 GiB' '1.0 GB of memory and reads, no row' "$media/moov-1g.mp4"
measure 'MP3 with an ID3v2 tag declaring 256 MiB' '282 MiB of memory, no row' "$media/id3-256m.mp3"
measure 'WAV of zeros after the header, 5 GiB' '1.9 million read calls in 5 s, no row' "$media/head-then-zeros.wav"
measure 'AVI whose hdrl list declares 4 GiB' '4.1 GB of memory, 4 GiB read (20–26 s)' "$media/hdrl-4g.avi"
measure 'WAV whose fmt chunk declares 4 GiB' '4.1 GB of memory, 4 GiB read (20–26 s)' "$media/fmt-4g.wav"
measure 'ASF whose header object declares 4 GiB' '4.1 GB of memory, 4 GiB read (20–26 s)' "$media/header-4g.wmv"

recording=$media/being-recorded.avi
(while [ -f "$work/chunks" ]; do cat "$work/chunks" >>"$recording"; sleep 0.01; done) &
appender=$!
size_before=$(stat -c %s "$recording")
measure 'AVI appended to at ~4 MB/s while scanned' '90 s, 32 million read calls' "$recording"
appended=$(($(stat -c %s "$recording") - size_before))
kill "$appender" && wait "$appender" 2>/dev/null || true

if [ -d "$work/realmedia-folder" ]; then
  for f in "$work"/realmedia-folder/realmedia-mutated-*.rm; do
    measure "RealMedia with a few bytes changed ($(basename "$f")), alone" '**SIGSEGV**: no export' "$f"
  done
  measure 'the two in a folder with the bundled samples' '**SIGSEGV**: no export, the list lost' "$work/realmedia-folder"
else
  echo "| RealMedia with a few bytes changed | **SIGSEGV** | (skipped: $hostile_samples is not there) | | | | |"
fi
AS_KIB=$((3 * 1024 * 1024)) measure 'folder: the 4 GiB-moov MP4 and a good one, RLIMIT_AS 3 GiB' 'SIGTRAP (GLib allocation failed): no export' "$work/moov-folder"
settings '"ChScanRec"=dword:00000001'
measure "recursive scan, a file at $(wc -c <"$work/deep-file") characters" 'skipped without a word' "$work/deep"
echo
echo "The recording grew by $(human "$appended") while it was read."
