#!/usr/bin/env bash
# What two builds of the program do, side by side: for each list (those of
# tests/data and, where it is there, ../shared/corpus, or the ones named),
# each way of running it, and a few runs without a list, the list after the
# run, files.2, standard output, standard error and the exit code of the one
# against the other. For a change that must not change what the program
# does: it prints each difference and their number, and exits 1 on one.
#
#   scripts/compare-builds.sh OLD_QUILL NEW_QUILL [LIST...]
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_QUILL NEW_QUILL [LIST...]" >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
repo=$(cd "$(dirname "$0")/.." && pwd)
lists=("$@")
if [ "${#lists[@]}" = 0 ]; then
  lists=("$repo"/tests/data/files_bbs/*.bbs "$repo"/examples/FILES.BBS)
  for list in "$repo"/../shared/corpus/files_bbs/*.bbs "$repo"/../shared/corpus/pcb/*.pcb; do
    [ -f "$list" ] && lists+=("$list")
  done
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cases=0
differences=0

# One run of each build in a directory of its own (the same path for both,
# so that names in messages agree): the list as FILES.BBS and the example
# settings, then the run's words; every outcome is kept for the comparison.
runBoth() {
  local name=$1 list=$2
  shift 2
  local side binary
  for side in old new; do
    binary=$old
    [ "$side" = new ] && binary=$new
    rm -rf "$scratch/area" "$scratch/root"
    mkdir -p "$scratch/area" "$scratch/root" "$scratch/$side"
    if [ -n "$list" ]; then
      cp "$list" "$scratch/area/FILES.BBS"
      chmod u+w "$scratch/area/FILES.BBS"
    fi
    cp "$repo/examples/quill.cfg" "$scratch/root/"
    (cd "$scratch/area" && QUILL_ROOT=$scratch/root TERM=dumb timeout 60 "$binary" "$@" \
      </dev/null >"$scratch/$side/stdout" 2>"$scratch/$side/stderr")
    echo $? >"$scratch/$side/rc"
    for file in FILES.BBS FILES.BAK; do
      if [ -e "$scratch/area/$file" ]; then cp "$scratch/area/$file" "$scratch/$side/$file"; else rm -f "$scratch/$side/$file"; fi
    done
    if [ -e "$scratch/root/files.2" ]; then cp "$scratch/root/files.2" "$scratch/$side/files.2"; else rm -f "$scratch/$side/files.2"; fi
  done
  cases=$((cases + 1))
  local part
  for part in rc stdout stderr FILES.BBS FILES.BAK files.2; do
    if [ -e "$scratch/old/$part" ] || [ -e "$scratch/new/$part" ]; then
      if ! cmp -s "$scratch/old/$part" "$scratch/new/$part"; then
        echo "differs: $name: $part"
        differences=$((differences + 1))
      fi
    fi
  done
}

for list in "${lists[@]}"; do
  base=$(basename "$list")
  runBoth "$base plain" "$list" -q
  runBoth "$base pcb" "$list" -q pcb
  runBoth "$base plain, drawn" "$list"
  runBoth "$base -v" "$list" -q -v
  runBoth "$base --backup" "$list" -q --backup
  runBoth "$base --entries=name" "$list" -q --entries=name
  runBoth "$base pcb --stdout" "$list" pcb --stdout
  runBoth "$base view, printed" "$list" view
  runBoth "$base view pcb --preview" "$list" view pcb --preview
  runBoth "$base view --html" "$list" view --html
done
runBoth "no list" "" -q
runBoth "no list, drawn" ""
runBoth "a word that is no mode" "$repo/examples/FILES.BBS" -q pbc
runBoth "--help" "" --help
runBoth "--version" "" --version
runBoth "the help screen" "" '?'
runBoth "an unknown option" "" --no-such-option
runBoth "--wait" "$repo/examples/FILES.BBS" -q --wait=1

echo "$cases cases, $differences differences"
[ "$differences" = 0 ]
