#!/usr/bin/env bash
# The layers' includes follow the layer graph: a file in src/LAYER/ (and a
# test in tests/LAYER/) includes only headers of its own layer and of the
# layers below it, as CMakeLists.txt's quill_layer(FOLDER DEPENDS ...) lines
# declare them (the one place the graph is written). And a layer is linked
# only to layers it includes, so the build states the graph the code has.
# A layer may sit in another's folder (convert/engine, library quill_engine):
# its files are its own, not the outer layer's, and a header belongs to the
# innermost layer whose folder holds it.
#
#   scripts/check-layers.sh [SOURCE_DIR]
#
# Prints each finding and exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A direct=()  # layer (its folder) -> the layers it links to
declare -A folderOf=() # library name without quill_ -> the layer's folder
layers=()
declare -A libraries=()
while read -r folder deps; do
  layers+=("$folder")
  libraries[$folder]=$deps
  folderOf[${folder##*/}]=$folder
done < <(sed -nE 's/^[[:space:]]*quill_layer\(([a-z]+(\/[a-z]+)*)( DEPENDS ([^)]*))?\).*/\1 \4/p' CMakeLists.txt |
  sed -E 's/quill_//g')
[ "${#layers[@]}" -gt 0 ] || { echo "no quill_layer lines in CMakeLists.txt" >&2; exit 1; }
for layer in "${layers[@]}"; do
  direct[$layer]=""
  for library in ${libraries[$layer]}; do
    [ -n "${folderOf[$library]+set}" ] || { echo "CMakeLists.txt: $layer depends on quill_$library, no layer" >&2; exit 1; }
    direct[$layer]+="${folderOf[$library]} "
  done
done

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

status=0
for layer in "${layers[@]}"; do
  allowed=$(reach "$layer")
  used=" "
  for root in src tests; do
    [ -d "$root/$layer" ] || continue
    while IFS=: read -r file line include; do
      target=$(layerOf "$include") || continue
      [ "$root" = src ] && used+="$target "
      case "$allowed" in
        *" $target "*) ;;
        *)
          echo "$file:$line: $layer may not include $include (it may use:$allowed)" >&2
          status=1
          ;;
      esac
    done < <(filesOf "$layer" "$root" | xargs -r grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/[^"]+"' |
      sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)"/\1:\2:\3/')
  done
  for dep in ${direct[$layer]:-}; do
    case "$used" in
      *" $dep "*) ;;
      *)
        echo "CMakeLists.txt: $layer is linked to $dep but includes nothing of it" >&2
        status=1
        ;;
    esac
  done
done
[ "$status" = 0 ] && echo "layers: the includes follow the graph (${layers[*]})"
exit "$status"
