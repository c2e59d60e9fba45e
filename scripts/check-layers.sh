#!/usr/bin/env bash
# The layers' includes follow the layer graph: a file in src/LAYER/ (and a
# test in tests/LAYER/) includes only headers of its own layer and of the
# layers below it, as CMakeLists.txt's quill_layer(NAME DEPENDS ...) lines
# declare them (the one place the graph is written). And a layer is linked
# only to layers it includes, so the build states the graph the code has.
#
#   scripts/check-layers.sh [SOURCE_DIR]
#
# Prints each finding and exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A direct=()  # layer -> the layers it links to
layers=()
while read -r name deps; do
  layers+=("$name")
  direct[$name]=$deps
done < <(sed -nE 's/^[[:space:]]*quill_layer\(([a-z]+)( DEPENDS ([^)]*))?\).*/\1 \3/p' CMakeLists.txt |
  sed -E 's/quill_//g')
[ "${#layers[@]}" -gt 0 ] || { echo "no quill_layer lines in CMakeLists.txt" >&2; exit 1; }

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

status=0
for layer in "${layers[@]}"; do
  allowed=$(reach "$layer")
  used=" "
  for folder in "src/$layer" "tests/$layer"; do
    [ -d "$folder" ] || continue
    while IFS=: read -r file line include; do
      target=${include%%/*}
      isLayer "$target" || continue
      [ "$folder" = "src/$layer" ] && used+="$target "
      case "$allowed" in
        *" $target "*) ;;
        *)
          echo "$file:$line: $layer may not include $include (it may use:$allowed)" >&2
          status=1
          ;;
      esac
    done < <(grep -rnoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/[^"]+"' "$folder" |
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
