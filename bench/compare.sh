#!/usr/bin/env bash
# Morvelin's batch run side by side with the media tools people use today, on a generated folder of
# mixed media replicated by hard links; the same on a slow share (every read delayed 5 ms); then the
# bytes Morvelin reads from large files against their size. Prints one table per folder size with
# wall time, files per second, peak memory and the ratio of each to Morvelin, and the goals with
# whether they are met. Not part of the test run.
#
#   bash bench/compare.sh              # folders of 1,000 and 20,000 files
#   COUNTS=1000 bash bench/compare.sh  # only the 1,000-file folder
#
# Other knobs: SAMPLE (files for the tools run once per file, scaled up; 200), FULL_MAX (the largest
# folder on which every tool runs; above it only the batch run with fast analyse and mediainfo's
# folder call are measured; 1000), SLOW_FILES (the folder of the slow-share run; 150), DELAY_US (the
# delay of each read there; 5000). Works in bench/work/compare/ (ignored by git) and builds a Release
# tree of its own in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/bench/work/compare
counts=${COUNTS:-"1000 20000"}
sample=${SAMPLE:-200}
full_max=${FULL_MAX:-1000}
probe_bound_s=5  # the playback probe's time bound (kRenderTimeout)
slow_files=${SLOW_FILES:-150}
delay_us=${DELAY_US:-5000}

# --- tools -------------------------------------------------------------------------------------------
need=()
command -v mediainfo >/dev/null || need+=(mediainfo)
command -v gst-discoverer-1.0 >/dev/null || need+=(gstreamer1.0-plugins-base-apps)
[ -x /usr/bin/time ] || need+=(time)
command -v strace >/dev/null || need+=(strace)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
command -v mkvmerge >/dev/null || need+=(mkvtoolnix)
command -v ogmmerge >/dev/null || need+=(ogmtools)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=; [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq && $sudo_cmd apt-get install -y -qq "${need[@]}" >/dev/null
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELIN_BUILD_TESTS=OFF -DMORVELIN_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target morvelin >/dev/null
morvelin=$root/build-bench/src/app/morvelin

# --- the media ---------------------------------------------------------------------------------------
# Seeds from 10 KB to 3 MB: every container the program reads itself, and those only the framework
# recognises. Two truncated files stand for the damaged ones every real folder has.
seeds=$work/seeds
mkdir -p "$seeds"
pic() { echo "-f lavfi -i testsrc=size=$1:rate=25,noise=alls=12:allf=t"; }  # noise: the encoders meet their rates
tone() { echo "-f lavfi -i sine=frequency=440:sample_rate=$1"; }
seed() {  # seed <name> <ffmpeg arguments>
  local name=$1; shift
  [ -s "$seeds/$name" ] || ffmpeg -v error -y "$@" "$seeds/$name"
}
seed avi-xvid.avi $(pic 320x240) $(tone 44100) -t 4 -c:v mpeg4 -vtag XVID -b:v 400k -c:a libmp3lame -b:a 128k
seed avi-pcm.avi $(pic 176x144) $(tone 22050) -t 2 -c:v msmpeg4v2 -c:a pcm_s16le
seed avi-3m.avi $(pic 640x480) $(tone 48000) -t 10 -c:v mpeg4 -vtag DX50 -b:v 2200k -c:a ac3 -b:a 192k
seed ps-mpeg2.mpg $(pic 352x288) $(tone 48000) -t 5 -c:v mpeg2video -b:v 1500k -c:a mp2 -b:a 192k -f vob
seed ps-mpeg1.mpg $(pic 352x240) $(tone 44100) -t 2 -c:v mpeg1video -b:v 800k -c:a mp2 -b:a 128k -f mpeg
seed ps-3m.vob $(pic 720x576) $(tone 48000) -t 6 -c:v mpeg2video -b:v 3800k -c:a ac3 -b:a 192k -f vob
seed es-mpeg2.m2v $(pic 720x576) -t 2 -c:v mpeg2video -b:v 2000k -f mpeg2video
seed es-mpeg1.m1v $(pic 352x288) -t 1 -c:v mpeg1video -b:v 600k -f mpeg1video
seed asf-wmv2.wmv $(pic 320x240) $(tone 44100) -t 4 -c:v wmv2 -b:v 500k -c:a wmav2 -b:a 128k
seed asf-3m.wmv $(pic 640x480) $(tone 44100) -t 10 -c:v wmv2 -b:v 2300k -c:a wmav2 -b:a 160k
seed asf-audio.wma $(tone 22050) -t 2 -c:a wmav2 -b:a 48k
seed ogg-theora.ogv $(pic 320x240) $(tone 44100) -t 3 -c:v libtheora -q:v 5 -c:a libvorbis
seed ogg-3m.ogv $(pic 640x480) $(tone 44100) -t 10 -c:v libtheora -b:v 2300k -c:a libvorbis
seed ogg-vorbis.ogg $(tone 22050) -t 6 -c:a libvorbis -q:a 2
[ -s "$seeds/ogm-xvid.ogm" ] || ogmmerge -q -o "$seeds/ogm-xvid.ogm" "$seeds/avi-xvid.avi" >/dev/null
seed flv-spark.flv $(pic 320x240) $(tone 44100) -t 4 -c:v flv1 -b:v 500k -c:a libmp3lame -b:a 96k
seed flv-3m.flv $(pic 640x480) $(tone 44100) -t 10 -c:v libx264 -preset veryfast -b:v 2300k -c:a aac -b:a 128k
seed rm-rv10.rm $(pic 320x240) $(tone 44100) -t 4 -c:v rv10 -b:v 400k -c:a ac3 -b:a 128k
seed rm-3m.rm $(pic 640x480) $(tone 44100) -t 10 -c:v rv20 -b:v 2300k -c:a ac3 -b:a 192k
seed rm-rv20.rm $(pic 176x144) $(tone 8000) -t 3 -c:v rv20 -b:v 200k -ac 1 -c:a real_144
seed mkv-h264.mkv $(pic 320x240) $(tone 48000) -t 4 -c:v libx264 -preset veryfast -c:a libvorbis
[ -s "$seeds/mkv-merged.mkv" ] || mkvmerge -q -o "$seeds/mkv-merged.mkv" "$seeds/avi-xvid.avi" >/dev/null
seed mp4-h264.mp4 $(pic 320x240) $(tone 44100) -t 4 -c:v libx264 -preset veryfast -c:a aac -b:a 128k
seed mp4-3m.mp4 $(pic 640x480) $(tone 48000) -t 10 -c:v libx264 -preset veryfast -b:v 2300k -c:a aac
[ -s "$seeds/mkv-3m.mkv" ] || ffmpeg -v error -i "$seeds/mp4-3m.mp4" -c copy "$seeds/mkv-3m.mkv"
seed wav-short.wav $(tone 11025) -t 0.5 -c:a pcm_s16le
seed wav-cd.wav $(tone 44100) -t 10 -ac 2 -c:a pcm_s16le
seed mp3-short.mp3 $(tone 22050) -t 2 -c:a libmp3lame -b:a 64k
seed mp3-song.mp3 $(tone 44100) -t 60 -c:a libmp3lame -b:a 128k
seed ts-mpeg2.ts $(pic 720x576) $(tone 48000) -t 4 -c:v mpeg2video -b:v 3000k -c:a mp2 -b:a 192k
seed ts-h264.m2ts $(pic 640x360) $(tone 48000) -t 4 -c:v libx264 -preset veryfast -b:v 1500k -c:a ac3 -b:a 192k -mpegts_m2ts_mode 1 -f mpegts
seed flac-song.flac $(tone 44100) -t 20 -c:a flac
seed aac-adts.aac $(tone 44100) -t 10 -c:a aac -b:a 128k
seed ac3-51.ac3 $(tone 48000) -t 5 -ac 6 -c:a ac3 -b:a 384k
[ -s "$seeds/cut-vob.vob" ] || head -c 700000 "$seeds/ps-3m.vob" >"$seeds/cut-vob.vob"
[ -s "$seeds/cut-mp4.mp4" ] || head -c 300000 "$seeds/mp4-3m.mp4" >"$seeds/cut-mp4.mp4"
# The files that went to the media framework until their readers came: DV, a program stream whose
# head was cut (as .m2p), an elementary stream (.mpv), a Video CD track and a bare RealAudio file
# (neither muxer is in Debian: both built here around ffmpeg's streams); and one the framework alone
# still recognises, an H.264 elementary stream named .m4v.
seed dv-pal.dv $(pic 720x576) $(tone 48000) -t 2 -c:v dvvideo -pix_fmt yuv420p -ac 2 -c:a pcm_s16le
[ -s "$seeds/cut-ps.m2p" ] || tail -c +5001 "$seeds/ps-mpeg2.mpg" >"$seeds/cut-ps.m2p"
seed es-mpeg2.mpv $(pic 352x288) -t 2 -c:v mpeg2video -b:v 1500k -f mpeg2video
seed es-h264.m4v $(pic 320x240) -t 3 -c:v libx264 -preset veryfast -b:v 400k -f h264
[ -s "$work/vcd.mpg" ] || ffmpeg -v error -y $(pic 352x288) $(tone 44100) -t 5 -f vcd "$work/vcd.mpg"
[ -s "$seeds/vcd-track.dat" ] || python3 - "$work/vcd.mpg" "$seeds/vcd-track.dat" <<'PY'
import struct, sys
m = open(sys.argv[1], 'rb').read()
n = (len(m) + 2323) // 2324
with open(sys.argv[2], 'wb') as f:  # RIFF CDXA: Mode 2 Form 2 sectors of 2,352 bytes
    f.write(b'RIFF' + struct.pack('<I', 36 + n * 2352) + b'CDXA' + b'fmt ' + struct.pack('<I', 16) + bytes(16))
    f.write(b'data' + struct.pack('<I', n * 2352))
    for i in range(n):
        f.write(b'\0' + b'\xff' * 10 + b'\0' + bytes([0, 2, i % 75, 2]) + bytes([1, 1, 0x62, 0x0f] * 2))
        f.write(m[i * 2324:(i + 1) * 2324].ljust(2324, b'\0') + bytes(4))
PY
[ -s "$seeds/ra-dnet.ra" ] || python3 - "$seeds/ra-dnet.ra" <<'PY'
import struct, sys
t = lambda s: bytes([len(s)]) + s
data = 480000 * 2  # two minutes at 64 kbit/s
rest = struct.pack('>HIIIIHHHHHIH', 4, 384, 0, 480000, 480000, 1, 384, 0, 0, 44100, 16, 2)
rest += t(b'Int0') + t(b'dnet') + bytes(3) + t(b'Tone') + t(b'') * 3
head = b'.ra\xfd' + struct.pack('>HH', 4, 0) + b'.ra4' + struct.pack('>IHI', data, 4, len(rest) + 6)
open(sys.argv[1], 'wb').write(head + rest + bytes(data))
PY
# The formerly framework-only kinds are as rare in the mix as in a real folder: one file in 50.
rare_files=(dv-pal.dv cut-ps.m2p es-mpeg2.mpv es-h264.m4v vcd-track.dat ra-dnet.ra)
mapfile -t seed_files < <(ls "$seeds" | grep -vxF -f <(printf '%s\n' "${rare_files[@]}"))

# A folder of n files: the seeds in turn, every 50th file a rare one in turn, hard-linked.
make_folder() {
  local n=$1 dir=$work/files-$1
  if [ "$(ls "$dir" 2>/dev/null | wc -l)" -ne "$n" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    for ((i = 0; i < n; i++)); do
      local s=${seed_files[i % ${#seed_files[@]}]}
      ((i % 50 == 49)) && s=${rare_files[(i / 50) % ${#rare_files[@]}]}
      ln "$seeds/$s" "$dir/$(printf %05d "$i")-$s"
    done
  fi
  echo "$dir"
}

# --- measuring ---------------------------------------------------------------------------------------
# Each batch run reads its settings from a config folder of its own; fast analyse is a setting.
config_for() {  # config_for <0|1> [jobs]: prints XDG_CONFIG_HOME for fast analyse off or on
  local dir=$work/config-fast$1-jobs${2:-0}
  mkdir -p "$dir/morvelin"
  cat >"$dir/morvelin/registry.txt" <<EOF
[HKEY_LOCAL_MACHINE]

[HKEY_LOCAL_MACHINE\\Software]

[HKEY_LOCAL_MACHINE\\Software\\Morvelin]
@=sz:"$root/data"
"ChFastScan"=dword:0000000$1
"Jobs"=dword:$(printf %08x "${2:-0}")
EOF
  echo "$dir"
}
run_dir=$work/run && mkdir -p "$run_dir"
# The batch run's command line without its arguments (<path> /e), fast analyse on and off.
fast_on=(env "XDG_CONFIG_HOME=$(config_for 1)" "$morvelin")
fast_off=(env "XDG_CONFIG_HOME=$(config_for 0)" "$morvelin")
fast_one_thread=(env "XDG_CONFIG_HOME=$(config_for 1 1)" "$morvelin")
full_one_thread=(env "XDG_CONFIG_HOME=$(config_for 0 1)" "$morvelin")

# timed <label> <files> <command...>: wall seconds and peak resident KiB of a command, run in
# run_dir (where the batch run writes its export). With runs=N before the call, the median wall time
# of N runs and the largest peak: Morvelin's runs take a tenth of a second to a few, where one
# scheduling hiccup is a large share.
declare -A wall peak files_of scaled_from fast_per_file fast_peak
timed() {
  local label=$1 n=$2; shift 2
  local out; out=$(mktemp)
  local walls=() max=0
  for ((r = 0; r < ${runs:-1}; r++)); do
    local start; start=$(date +%s%N)
    (cd "$run_dir" && /usr/bin/time -f "%M" -o "$out" "$@" >/dev/null 2>&1) || true
    local end; end=$(date +%s%N)
    walls+=($(((end - start) / 1000)))
    local m; m=$(tail -n 1 "$out")  # after "Command exited with ..."
    ((m > max)) && max=$m
  done
  wall[$label]=$(printf '%s\n' "${walls[@]}" | sort -n | awk '{ w[NR] = $1 } END { printf "%.3f", w[int((NR + 1) / 2)] / 1e6 }')
  peak[$label]=$max
  rm -f "$out"
  files_of[$label]=$n
}

# per_file <label> <folder> <n> <command...>: the command once per file on the first $sample files;
# the wall time is scaled to the folder, the peak is the largest of the runs.
per_file() {
  local label=$1 dir=$2 n=$3; shift 3
  local list; mapfile -t list < <(ls "$dir" | head -n "$sample")
  local out; out=$(mktemp)
  local start; start=$(date +%s.%N)
  local max=0
  for f in "${list[@]}"; do
    /usr/bin/time -f "%M" -o "$out" "$@" "$dir/$f" >/dev/null 2>&1 || true
    local m; m=$(tail -n 1 "$out")
    ((m > max)) && max=$m
  done
  local end; end=$(date +%s.%N)
  rm -f "$out"
  wall[$label]=$(awk -v a="$start" -v b="$end" -v k=${#list[@]} -v n="$n" 'BEGIN { printf "%.2f", (b - a) * n / k }')
  peak[$label]=$max
  files_of[$label]=$n
  scaled_from[$label]=${#list[@]}
}

# The longest time one file held the scan: the gaps between the first opening of each file.
slowest_file() {  # slowest_file <folder>: prints seconds and the file name
  local log; log=$(mktemp)
  (cd "$run_dir" && strace -f -ttt -e trace=openat -o "$log" "${fast_off[@]}" "$1" /e >/dev/null 2>&1) || true
  awk -v dir="$1/" '
    index($0, "\"" dir) && !/ENOENT/ {
      name = $0; sub(/^.*"[^"]*\//, "", name); sub(/".*$/, "", name)
      if (!(name in seen)) { seen[name] = 1; if (last != "") { d = $2 - t; if (d > worst) { worst = d; wname = last } } last = name; t = $2 }
    }
    END { printf "%.2f %s\n", worst, wname }' "$log"
  rm -f "$log"
}

# row <label> <reference label>: one line of the table; the ratios are the tool's time per file and
# peak memory divided by the reference's (above 1: the tool is slower, or needs more).
row() {
  local l=$1 ref=$2
  awk -v l="$l" -v w="${wall[$l]}" -v m="${peak[$l]}" -v n="${files_of[$l]}" -v s="${scaled_from[$l]:-}" \
      -v rw="${wall[$ref]}" -v rm="${peak[$ref]}" -v rn="${files_of[$ref]}" 'BEGIN {
    fps = n / (w > 0 ? w : 0.001); rfps = rn / (rw > 0 ? rw : 0.001)
    note = s != "" ? sprintf(" (%d files, scaled)", s) : ""
    printf "| %-52s | %8.3f | %8.1f | %8.1f | %10.2f | %10.2f |\n", l note, w, fps, m / 1024, rfps / fps, (rm > 0 ? m / rm : 0)
  }'
}
header() {
  echo "| tool                                                 | wall (s) |  files/s | peak MiB | time ratio | mem. ratio |"
  echo "|------------------------------------------------------|----------|----------|----------|------------|------------|"
}

echo "Machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo); load: $(uptime | sed 's/.*load average: //')"
echo "Versions: $(mediainfo --Version | tail -n 1); ffprobe $(ffprobe -version | head -n 1 | cut -d' ' -f3); GStreamer $(gst-inspect-1.0 --version | sed -n 's/.*version //p' | head -n 1)"
echo "Seeds: ${#seed_files[@]} files, and ${#rare_files[@]} rare ones (one file in 50), from $(ls -lS "$seeds" | tail -n 1 | awk '{ printf "%.0f KB", $5 / 1024 }') to $(ls -lS "$seeds" | sed -n 2p | awk '{ printf "%.1f MB", $5 / 1048576 }')"

echo "Ratios: the tool's time per file and peak memory divided by those of Morvelin's batch run with fast"
echo "analyse on the same files (above 1: the tool is slower, or needs more memory)."

# Warm-up, not measured: the page cache and GStreamer's plugin registry.
(cd "$run_dir" && "${fast_off[@]}" "$seeds" /e >/dev/null 2>&1; gst-discoverer-1.0 -t 2 "$seeds" >/dev/null 2>&1) || true
mediainfo --Output=JSON "$seeds" >/dev/null

for n in $counts; do
  dir=$(make_folder "$n")
  wall=() peak=() files_of=() scaled_from=()
  echo
  echo "== $n files ($dir) =="
  runs=5 timed "Morvelin, fast analyse" "$n" "${fast_on[@]}" "$dir" /e
  runs=5 timed "Morvelin, fast analyse, 1 thread" "$n" "${fast_one_thread[@]}" "$dir" /e
  fast_per_file[$n]=$(awk -v w="${wall[Morvelin, fast analyse]}" -v n="$n" 'BEGIN { printf "%.6f", w / n }')
  fast_peak[$n]=${peak[Morvelin, fast analyse]}
  if ((n > full_max)); then
    timed "mediainfo --Output=JSON <folder>" "$n" mediainfo --Output=JSON "$dir"
    labels=("Morvelin, fast analyse, 1 thread" "mediainfo --Output=JSON <folder>")
  else
    runs=3 timed "Morvelin, full analysis" "$n" "${fast_off[@]}" "$dir" /e
    runs=3 timed "Morvelin, full analysis, 1 thread" "$n" "${full_one_thread[@]}" "$dir" /e
    timed "mediainfo --Output=JSON <folder>" "$n" mediainfo --Output=JSON "$dir"
    per_file "mediainfo per file" "$dir" "$n" mediainfo
    per_file "ffprobe per file" "$dir" "$n" ffprobe -v error -show_format -show_streams
    timed "gst-discoverer-1.0 -t 2 <folder>" "$n" gst-discoverer-1.0 -t 2 "$dir"
    labels=("Morvelin, fast analyse, 1 thread" "Morvelin, full analysis" "Morvelin, full analysis, 1 thread"
            "mediainfo --Output=JSON <folder>" "mediainfo per file" "ffprobe per file" "gst-discoverer-1.0 -t 2 <folder>")
  fi
  header
  row "Morvelin, fast analyse" "Morvelin, fast analyse"
  for l in "${labels[@]}"; do row "$l" "Morvelin, fast analyse"; done
  awk -v one="${wall[Morvelin, fast analyse, 1 thread]}" -v all="${wall[Morvelin, fast analyse]}" -v cores="$(nproc)" \
    'BEGIN { printf "\nSpeed-up of fast analyse from 1 thread to %d (one per core): %.2fx\n", cores, one / all }'
  [ "${wall[Morvelin, full analysis]+x}" ] || continue
  awk -v one="${wall[Morvelin, full analysis, 1 thread]}" -v all="${wall[Morvelin, full analysis]}" -v cores="$(nproc)" \
    'BEGIN { printf "Speed-up of the full analysis from 1 thread to %d: %.2fx\n", cores, one / all }'

  read -r worst worst_name < <(slowest_file "$dir")
  awk -v fw="${wall[Morvelin, fast analyse]}" -v uw="${wall[Morvelin, full analysis]}" \
      -v mw="${wall[mediainfo --Output=JSON <folder>]}" -v gw="${wall[gst-discoverer-1.0 -t 2 <folder>]}" \
      -v fm="${peak[Morvelin, fast analyse]}" -v um="${peak[Morvelin, full analysis]}" \
      -v mm="${peak[mediainfo --Output=JSON <folder>]}" -v worst="$worst" -v wname="$worst_name" -v bound="$probe_bound_s" '
    function verdict(ok) { return ok ? "met" : "NOT met" }
    BEGIN {
      print ""
      printf "Goal: fast analyse >= 20x the throughput of mediainfo --Output=JSON: %.1fx, %s\n", mw / fw, verdict(mw / fw >= 20)
      printf "Goal: full analysis >= 5x the throughput of gst-discoverer-1.0 -t 2: %.1fx, %s\n", gw / uw, verdict(gw / uw >= 5)
      printf "Goal: no file holds the full analysis longer than the probe bound (%d s): longest %.2f s (%s), %s\n", bound, worst, wname, verdict(worst <= bound)
      printf "Goal: fast analyse peak memory <= half of mediainfo --Output=JSON (%.1f MiB): %.1f MiB, %s (full analysis: %.1f MiB)\n", mm / 2048, fm / 1024, verdict(fm <= mm / 2), um / 1024
    }'
done

# --- many files ----------------------------------------------------------------------------------------
if [ "${fast_per_file[1000]+x}" ] && [ "${fast_per_file[20000]+x}" ]; then
  awk -v a="${fast_per_file[1000]}" -v b="${fast_per_file[20000]}" -v ma="${fast_peak[1000]}" -v mb="${fast_peak[20000]}" '
    BEGIN {
      printf "\nGoal: 20,000 files take no more time per file than 1,000 (fast analyse): %.2f ms against %.2f ms, %s\n",
             b * 1000, a * 1000, (b <= a * 1.1 ? "met" : "NOT met")
      printf "Peak memory 1,000 -> 20,000 files: %.1f -> %.1f MiB (%.1f KiB per further row)\n", ma / 1024, mb / 1024, (mb - ma) / 19000
    }'
fi

# --- a slow share ----------------------------------------------------------------------------------------
# Every read of a media file delayed alike (strace's fault injection, on the folder's files alone: the
# tools' own libraries and settings load at local speed), as a network share or a USB disk costs each
# read: the number of reads, not their size, decides the time.
slow=$(make_folder "$slow_files")
media_paths=()
for f in "$slow"/*; do media_paths+=(-P "$f"); done
inject=(strace -f -qq -o /dev/null "${media_paths[@]}" -e trace=read,pread64,readv,preadv -e "inject=read,pread64,readv,preadv:delay_enter=$delay_us")
reads_of() {  # reads_of <command...>: read calls on the folder's files
  local log; log=$(mktemp)
  (cd "$run_dir" && strace -f -y -e trace=read,pread64,readv,preadv -o "$log" "$@" >/dev/null 2>&1) || true
  grep -c "<$slow/" "$log" || true
  rm -f "$log"
}
wall=() peak=() files_of=() scaled_from=()
runs=3 timed "Morvelin, fast analyse, reads delayed" "$slow_files" env "XDG_CONFIG_HOME=$(config_for 1)" "${inject[@]}" "$morvelin" "$slow" /e
timed "mediainfo --Output=JSON, reads delayed" "$slow_files" "${inject[@]}" mediainfo --Output=JSON "$slow"
morvelin_reads=$(reads_of "${fast_on[@]}" "$slow" /e)
mediainfo_reads=$(reads_of mediainfo --Output=JSON "$slow")
echo
echo "== $slow_files files, every read delayed $((delay_us / 1000)) ms =="
header
row "Morvelin, fast analyse, reads delayed" "Morvelin, fast analyse, reads delayed"
row "mediainfo --Output=JSON, reads delayed" "Morvelin, fast analyse, reads delayed"
awk -v fw="${wall[Morvelin, fast analyse, reads delayed]}" -v mw="${wall[mediainfo --Output=JSON, reads delayed]}" \
    -v fr="$morvelin_reads" -v mr="$mediainfo_reads" -v n="$slow_files" '
  BEGIN {
    printf "Read calls on the media files: Morvelin %d (%.1f per file), mediainfo %d (%.1f per file)\n", fr, fr / n, mr, mr / n
    printf "Goal: with reads delayed, fast analyse >= 30x the throughput of mediainfo: %.1fx, %s\n", mw / fw, (mw / fw >= 30 ? "met" : "NOT met")
  }'

# --- bytes read --------------------------------------------------------------------------------------
# A small (about 3 MB) and a large file of each container; the large MPEG is 100 times the small one,
# the others 20 times. The short audio seeds are first repeated to about 1 MB, so that the small file
# is larger than what the playback test reads of it too (GStreamer reads a 160 KB ADTS file whole and
# some of it twice, a longer one about 330 KB whatever its length). Bytes are those read from the
# analysed file itself, counted by strace.
large=$work/large
mkdir -p "$large"
grow() {  # grow <seed> <copies>
  local src=$seeds/$1 ext=${1##*.} out=$large/${1%.*}-x$2.${1##*.}
  [ "$2" = 1 ] && { echo "$src"; return; }
  [ -s "$out" ] && { echo "$out"; return; }
  if [ "$ext" = vob ] || [ "$ext" = dv ] || [ "$ext" = m2p ]; then  # streams that may simply be joined
    for ((i = 0; i < $2; i++)); do cat "$src"; done >"$out"
  else
    ffmpeg -v error -y -stream_loop $(($2 - 1)) -i "$src" -map 0 -c copy "$out"
  fi
  echo "$out"
}
bytes_read() {  # bytes_read <fast_on|fast_off> <file>: bytes the batch run reads from that file
  local log; log=$(mktemp)
  local -n command=$1
  (cd "$run_dir" && strace -f -y -e trace=read,pread64,readv,preadv -o "$log" "${command[@]}" "$2" /e >/dev/null 2>&1) || true
  # Calls interrupted by another thread's line come back as "<... resumed>" without the path.
  awk -v f="<$2>" '
    { pid = $1 }
    / <unfinished \.\.\.>$/ { pending[pid] = index($0, f) > 0; next }
    /resumed>/ { if (pending[pid] && match($0, /= [0-9]+$/)) sum += substr($0, RSTART + 2); pending[pid] = 0; next }
    index($0, f) && match($0, /= [0-9]+$/) { sum += substr($0, RSTART + 2) }
    END { printf "%d\n", sum }' "$log"
  rm -f "$log"
}
echo
echo "Bytes read from one file (strace), fast analyse on and off; the goal: the large file of each pair"
echo "is read no more than the small one, or than the 256 KiB head window and a 4 KiB tail where the small"
echo "one is smaller (10 % more allowed); MP4's movie box holds its index, which grows with the length."
echo "| file                         |     size (B) | read, fast (B) | read, full (B) | goal    |"
echo "|------------------------------|--------------|----------------|----------------|---------|"
# <seed>:<copies in the small file>:<copies in the large one>
for s in avi-3m.avi:1:20 ps-3m.vob:1:100 asf-3m.wmv:1:20 ogg-3m.ogv:1:20 flv-3m.flv:1:20 rm-3m.rm:1:20 \
         mkv-3m.mkv:1:20 mp4-3m.mp4:1:20 ts-mpeg2.ts:1:20 wav-cd.wav:1:20 mp3-song.mp3:1:20 \
         flac-song.flac:4:80 aac-adts.aac:8:160 dv-pal.dv:1:20 cut-ps.m2p:1:20; do
  IFS=: read -r seed small_copies big_copies <<<"$s"
  small=$(grow "$seed" "$small_copies")
  big=$(grow "$seed" "$big_copies")
  read -r small_fast small_full < <(echo "$(bytes_read fast_on "$small") $(bytes_read fast_off "$small")")
  read -r big_fast big_full < <(echo "$(bytes_read fast_on "$big") $(bytes_read fast_off "$big")")
  # A small file smaller than the head window is read whole: the large one may read the window.
  floor_fast=$((small_fast > 266240 ? small_fast : 266240)) floor_full=$((small_full > 266240 ? small_full : 266240))
  verdict=met; ((big_fast * 10 > floor_fast * 11 || big_full * 10 > floor_full * 11)) && verdict="NOT met"
  # The movie box of MP4 holds the sample tables, which grow with the length: the index the goal allows.
  [ "${s%%-*}" = mp4 ] && [ "$verdict" = "NOT met" ] && verdict="index"
  printf "| %-28s | %12d | %14d | %14d | %-7s |\n" "$(basename "$small")" "$(stat -c %s "$small")" "$small_fast" "$small_full" ""
  printf "| %-28s | %12d | %14d | %14d | %-7s |\n" "$(basename "$big")" "$(stat -c %s "$big")" "$big_fast" "$big_full" "$verdict"
done
