# Sourced by the benchmarks. hardlink_tree <tree> <count> <source...>: makes the folder <tree>, unless
# it is there, of <count> hard links to the sources in turn, 200 per sub-folder, named
# <number>-<source's name>; a run cut off leaves <tree>.part, never a short <tree>.
hardlink_tree() {
  local tree=$1 count=$2 i source folder
  shift 2
  [ -d "$tree" ] && return
  rm -rf "$tree.part" && mkdir -p "$tree.part"
  for ((i = 0; i < count; i++)); do
    source="${@:i % $# + 1:1}"
    folder="$tree.part/d$((i / 200))"
    [ -d "$folder" ] || mkdir "$folder"
    ln "$source" "$folder/$i-${source##*/}"
  done
  mv "$tree.part" "$tree"
}
