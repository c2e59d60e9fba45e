#!/usr/bin/env bash
# What the compiler cannot see of the layer graph. Each layer's headers are
# reachable only through its own include root, which a library sees only
# when it links the layer (CMakeLists.txt's quill_layer), so the compiler
# itself refuses an include the graph does not allow. Left for this script:
#   - the graph itself: every DEPENDS names a layer, and it has no cycle;
#   - links between layers made anywhere but in a quill_layer line (a
#     target_link_libraries in any CMake file), which would widen the graph
#     behind its back;
#   - includes that climb out of a folder ("../x.h"), which the compiler
#     resolves beside the including file, past every include root;
#   - a link to a layer the code includes nothing of (the build should state
#     the graph the code has);
#   - the tests' includes, whose programs see the tests' own root too.
# A layer may sit in another's folder (convert/engine, library quill_engine):
# its files are its own, not the outer layer's, and a header belongs to the
# innermost layer whose folder holds it.
#
#   scripts/check-layers.sh [SOURCE_DIR]
#
# Prints each finding and exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The CMake files of the tree, build folders left out.
cmakeFiles() {
  find . \( -path './build*' -o -path './.git' -o -path '*/node_modules' \) -prune -o \
    -type f \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort
}

# Every call of the named command in a CMake file, one a line with its
# arguments on it (a call may run over several lines; comments dropped).
cmakeCalls() {
  local command=$1 file=$2
  sed -E 's/(^|[[:space:]])#.*$//' "$file" | tr '\n' ' ' |
    grep -oE "(^|[^A-Za-z0-9_])$command[[:space:]]*\\([^)]*\\)" |
    sed -E "s/^[^A-Za-z0-9_]?$command[[:space:]]*\\(//; s/\\)\$//; s/[[:space:]]+/ /g; s/^ //; s/ \$//" || true
}

status=0
finding() {
  echo "$1" >&2
  status=1
}

declare -A direct=()   # layer (its folder) -> the layers it links to
declare -A folderOf=() # library name without quill_ -> the layer's folder
declare -A dependsOf=()
layers=()
while read -r folder keyword deps; do
  [ -n "$folder" ] || continue
  [[ "$folder" =~ ^[a-z]+(/[a-z]+)*$ ]] || { finding "CMakeLists.txt: quill_layer($folder ...): not a folder name"; continue; }
  if [ -n "$keyword" ] && [ "$keyword" != DEPENDS ]; then
    finding "CMakeLists.txt: quill_layer($folder $keyword ...): only DEPENDS may follow the folder"
  fi
  layers+=("$folder")
  dependsOf[$folder]=${deps:-}
  folderOf[${folder##*/}]=$folder
done < <(cmakeCalls quill_layer CMakeLists.txt || true)
[ "${#layers[@]}" -gt 0 ] || { echo "no quill_layer lines in CMakeLists.txt" >&2; exit 1; }
for layer in "${layers[@]}"; do
  direct[$layer]=""
  for library in ${dependsOf[$layer]}; do
    name=${library#quill_}
    if [ "$name" = "$library" ] || [ -z "${folderOf[$name]+set}" ]; then
      finding "CMakeLists.txt: $layer depends on $library, no layer"
      continue
    fi
    direct[$layer]+="${folderOf[$name]} "
  done
done

# The graph has no cycle: a layer never reaches itself.
declare -A mark=()
visit() {
  local layer=$1 path=$2 dep
  mark[$layer]=open
  for dep in ${direct[$layer]:-}; do
    case "${mark[$dep]:-}" in
      open) finding "CMakeLists.txt: the layers' links go round: $path -> $dep" ;;
      done) ;;
      *) visit "$dep" "$path -> $dep" ;;
    esac
  done
  mark[$layer]=done
}
for layer in "${layers[@]}"; do
  [ -n "${mark[$layer]:-}" ] || visit "$layer" "$layer"
done

# A layer's links are the ones its quill_layer line declares: no CMake file
# links a layer's library to another layer's.
while read -r file; do
  while read -r target rest; do
    name=${target#quill_}
    [ "$name" != "$target" ] && [ -n "${folderOf[$name]+set}" ] || continue
    for word in $rest; do
      other=${word#quill_}
      if [ "$other" != "$word" ] && [ -n "${folderOf[$other]+set}" ]; then
        finding "$file: target_link_libraries($target ... $word): a layer's links are its quill_layer line's DEPENDS"
      fi
    done
  done < <(cmakeCalls target_link_libraries "$file")
done < <(cmakeFiles)

# A layer and every layer below it.
reach() {
  local seen=" $1 " queue=("$1") layer dep
  while [ "${#queue[@]}" -gt 0 ]; do
    layer=${queue[0]}
    queue=("${queue[@]:1}")
    for dep in ${direct[$layer]:-}; do
      case "$seen" in *" $dep "*) ;; *) seen+="$dep "; queue+=("$dep") ;; esac
    done
  done
  echo "$seen"
}

isLayer() { [ -n "${direct[$1]+set}" ]; }

# The layer an include names: the innermost one whose folder holds it.
layerOf() {
  local folder=${1%/*}
  while ! isLayer "$folder"; do
    case "$folder" in */*) folder=${folder%/*} ;; *) return 1 ;; esac
  done
  echo "$folder"
}

# A layer's sources and headers in root (src or tests), without those of
# the layers whose folders are inside its own.
filesOf() {
  local layer=$1 root=$2 other prune=()
  for other in "${layers[@]}"; do
    case "$other" in "$layer"/*) prune+=(-path "$root/$other" -prune -o) ;; esac
  done
  find "$root/$layer" "${prune[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort
}

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]'

# An include that climbs out of its folder reaches past every include root.
while IFS=: read -r file line text; do
  finding "$file:$line: $text: includes climb no folder (name the header from its layer's root)"
done < <(find src tests fuzz bench -type f \( -name '*.h' -o -name '*.cpp' \) -print 2>/dev/null | sort |
  xargs -r grep -HnE "$include" | grep -E '["<](\.\./|\./)|/\.\./' || true)

for layer in "${layers[@]}"; do
  allowed=$(reach "$layer")
  used=" "
  for root in src tests; do
    [ -d "$root/$layer" ] || continue
    while IFS=: read -r file line header; do
      target=$(layerOf "$header") || continue
      [ "$root" = src ] && used+="$target "
      case "$allowed" in
        *" $target "*) ;;
        *) finding "$file:$line: $layer may not include $header (it may use:$allowed)" ;;
      esac
    done < <(filesOf "$layer" "$root" | xargs -r grep -HnoE "$include" |
      sed -E 's/^([^:]+):([0-9]+):.*["<]([^">]+)[">]$/\1:\2:\3/')
  done
  for dep in ${direct[$layer]:-}; do
    case "$used" in
      *" $dep "*) ;;
      *) finding "CMakeLists.txt: $layer is linked to $dep but includes nothing of it" ;;
    esac
  done
done
[ "$status" = 0 ] && echo "layers: the graph has no cycle, the links and includes follow it (${layers[*]})"
exit "$status"
