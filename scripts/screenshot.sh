#!/usr/bin/env bash
# Takes the pictures in docs/: the main window under the offscreen platform with the bundled samples
# loaded (in English, in German, under a dark palette), the About dialog under the dark palette, and
# the codecs page with the video decoders and its filter in use; each started the way the program
# starts, with settings of its own (nothing of the user's is read or written).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh openbox
cmake -S . -B build-screenshot -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-screenshot --target morvelin_screenshot
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
mkdir -p docs
take() {  # take <output> <view> [filter]
  XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" LC_ALL=C \
    ./build-screenshot/tests/morvelin_screenshot "$1" data/samples "${@:2}"
  echo "$1 written"
}
take docs/screenshot.png main
take docs/screenshot-german.png german
take docs/screenshot-dark.png dark
take docs/about-dark.png about-dark
take docs/codecs-page.png codecs MPEG-4

# Damaged files as a user meets them: cut short, emptied, or not media at all.
mkdir -p "$scratch/mixed" "$scratch/damaged"
cp data/samples/*.* "$scratch/mixed/" && rm -f "$scratch/mixed/PROVENANCE.md"
head -c 300 data/samples/clip-xvid-mp3.avi >"$scratch/damaged/cut-short.avi"
head -c 200 data/samples/clip-h264-aac.mp4 >"$scratch/damaged/cut-short.mp4"
head -c 100 data/samples/clip-theora-vorbis.ogg >"$scratch/damaged/cut-short.ogg"
: >"$scratch/damaged/empty.mkv"
printf 'This is a text file, not a video.\n' >"$scratch/damaged/notes.avi"
head -c 4096 /dev/zero >"$scratch/damaged/zeros.mpg"
cp "$scratch/damaged/cut-short.avi" "$scratch/damaged/notes.avi" "$scratch/damaged/empty.mkv" "$scratch/mixed/"
desktop() {  # desktop <output> <folder> <view>
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    openbox & wm=$!
    sleep 1
    "$@"; status=$?
    kill $wm
    exit $status' desktop \
    env XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/desktop-config" XDG_CACHE_HOME="$scratch/cache" LC_ALL=C \
    ./build-screenshot/tests/morvelin_screenshot "$1" "$2" "$3"
  rm -rf "$scratch/desktop-config"
  echo "$1 written"
}
desktop docs/desktop-first-start.png "$scratch/mixed" desktop-fresh
desktop docs/desktop-damaged-messages.png "$scratch/damaged" desktop-messages
desktop docs/desktop-about.png "$scratch/mixed" desktop-about

# A file rich in streams, made with ffmpeg: a video, two audio streams (German with a title, English),
# subtitles in French (SRT) and in English (ASS, forced), two chapters and a title tag; the window's
# details drop-down lists each stream with its language and title.
mkdir -p "$scratch/streams"
printf '1\n00:00:00,000 --> 00:00:01,000\nBonjour\n\n2\n00:00:01,000 --> 00:00:02,000\nAu revoir\n' >"$scratch/streams.srt"
printf ';FFMETADATA1\ntitle=Languages and subtitles\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Opening\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Credits\n' >"$scratch/streams.meta"
ffmpeg -v error -y -f lavfi -i testsrc=size=320x180:rate=25:duration=2 -f lavfi -i sine=frequency=440:duration=2 \
  -f lavfi -i sine=frequency=880:duration=2 -i "$scratch/streams.srt" -i "$scratch/streams.srt" -i "$scratch/streams.meta" \
  -map 0 -map 1 -map 2 -map 3 -map 4 -map_metadata 5 -map_chapters 5 -c:v libx264 -pix_fmt yuv420p -c:a aac -ac:a:0 6 -ac:a:1 2 \
  -c:s:0 srt -c:s:1 ass -metadata:s:a:0 language=ger -metadata:s:a:0 title=Deutsch -metadata:s:a:1 language=eng \
  -metadata:s:a:1 title=English -metadata:s:s:0 language=fre -metadata:s:s:1 language=eng -metadata:s:s:1 title=Signs \
  -disposition:v:0 default -disposition:a:0 default -disposition:s:1 forced "$scratch/streams/languages.mkv"
desktop docs/desktop-stream-details.png "$scratch/streams" desktop-streams

# A file whose video this machine cannot decode: GStreamer with every installed plugin but those that
# decode H.265 (libav, libde265), in a plugin folder of links with a registry of its own.
plugins="$(pkg-config --variable=pluginsdir gstreamer-1.0)"
mkdir -p "$scratch/lacking" "$scratch/hevc"
for plugin in "$plugins"/*.so; do
  case "$(basename "$plugin")" in libgstlibav.so|libgstde265.so) ;; *) ln -s "$plugin" "$scratch/lacking/" ;; esac
done
cp tests/fixtures/mp4/hevc-ac3.mp4 "$scratch/hevc/"
GST_PLUGIN_SYSTEM_PATH="$scratch/lacking" GST_PLUGIN_SYSTEM_PATH_1_0="$scratch/lacking" \
  GST_REGISTRY="$scratch/lacking-registry.bin" desktop docs/desktop-missing-decoders.png "$scratch/hevc" desktop-missing-decoders
