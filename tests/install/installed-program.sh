#!/usr/bin/env bash
# The program as `cmake --install` lays it out: installed into a temporary prefix that is then moved
# elsewhere, so that nothing can lean on the build tree or on the folder it was installed to. Checks
# the layout (data, modules, desktop entry, icons, manual page), runs the installed program on the
# bundled samples with "<samples> /e" (its GStreamer module loaded from the installed module folder),
# and takes its data away to see the start fail with the folders it searched (the window's start
# through the installed window module).
#
#   installed-program.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake_command=$1 build=$2 source=$3
samples="$source/data/samples"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake_command" --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix="$work/prefix"

for file in bin/morvelin share/morvelin/codecs.xml share/morvelin/lang/English.txt \
            share/applications/morvelin.desktop share/icons/hicolor/scalable/apps/morvelin.svg \
            share/man/man1/morvelin.1.gz; do
  [ -f "$prefix/$file" ] || fail "the installation has no $file"
done
[ -x "$prefix/bin/morvelin" ] || fail "bin/morvelin is not executable"
module_folder="$(dirname "$(find "$prefix" -name libmorvelin-window.so -print -quit)")"
[ "$module_folder" != . ] && [ -f "$module_folder/libmorvelin-gstreamer.so" ] || fail "the installation lacks the modules"
case "$module_folder" in "$prefix"/lib*/morvelin) ;; *) fail "the modules are in $module_folder" ;; esac
if ldd "$prefix/bin/morvelin" | grep -E 'libQt6|libglib|libgst'; then fail "the program links a framework itself"; fi
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/morvelin.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG signature, then the IHDR chunk's width and height as 32-bit big-endian numbers.
  read -r -a bytes <<<"$(od -An -tu1 -w24 -N24 "$png")"
  [ "${bytes[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$png is not a PNG picture"
  width=$(( (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19] ))
  height=$(( (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23] ))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$png is ${width}x${height}"
done
desktop-file-validate "$prefix/share/applications/morvelin.desktop" || fail "the desktop entry is not valid"
manual_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/morvelin.1.gz" 2>&1 >/dev/null)"
[ -z "$manual_warnings" ] || fail "the manual page has warnings: $manual_warnings"
if grep -q -a -F "$source/data" "$prefix/bin/morvelin"; then fail "the program names the source tree's data folder"; fi

# Runs the installed program in $work/run with settings of its own and no display; the dynamic
# loader's account of what it and the processes it started loaded goes to $work/loader.*.
run_installed() {
  rm -rf "$work/run" "$work/config" "$work"/loader.*
  mkdir -p "$work/run" "$work/config"
  local status=0
  (cd "$work/run" && env -i PATH=/usr/bin:/bin HOME="$work/config" XDG_CONFIG_HOME="$work/config" LC_ALL=C \
     QT_QPA_PLATFORM=offscreen ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
     LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" timeout 120 "$prefix/bin/morvelin" "$@") 2>"$work/stderr" || status=$?
  echo "$status"
}
# Whether the last run loaded the module from the installed module folder.
loaded_module() { grep -q -F "file=$module_folder/$1 " "$work"/loader.*; }

status=$(run_installed "$samples" /e)
[ "$status" -eq 255 ] || fail "the batch run ended with $status: $(cat "$work/stderr")"
export_file="$work/run/morvelin-list.csv"
[ -f "$export_file" ] || fail "no export written: $(cat "$work/stderr")"
media=$(find "$samples" -maxdepth 1 -type f ! -name '*.md' | wc -l)
rows=$(( $(grep -c $'\r$' "$export_file") - 1 ))
[ "$rows" -eq "$media" ] || fail "$rows rows for $media sample files"
for file in "$samples"/*; do
  case "$file" in *.md) continue ;; esac
  grep -q -F "$file;" "$export_file" || fail "no row for $file"
done
grep -q -F "@=sz:\"$prefix/share/morvelin\"" "$work/config/morvelin/registry.txt" \
  || fail "the installed data folder was not registered: $(cat "$work/config/morvelin/registry.txt")"
loaded_module libmorvelin-gstreamer.so || fail "the batch run did not load the installed GStreamer module"

mv "$prefix/share/morvelin" "$work/data-aside"
for args in "$samples /e" ""; do  # the batch run, then the window's start
  # shellcheck disable=SC2086  # the arguments split on purpose
  status=$(run_installed $args)
  expected=255  # a start-up error; the batch run's says no export was written
  [ -n "$args" ] && expected=1
  [ "$status" -eq "$expected" ] || fail "without its data, 'morvelin $args' ended with $status"
  for folder in "$prefix/bin" "$prefix/share/morvelin"; do
    grep -q -F "$folder" "$work/stderr" || fail "the message does not name $folder: $(cat "$work/stderr")"
  done
done
loaded_module libmorvelin-window.so || fail "the window's start did not load the installed window module: $(cat "$work/stderr")"
echo "installed program: $rows rows from $prefix"
