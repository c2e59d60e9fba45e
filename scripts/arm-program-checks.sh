#!/usr/bin/env bash
# The Arm programs against the build machine's own, byte for byte: each of
# the eight real lists in tests/data/files_bbs converted plain and pcb, with
# no settings and with examples/quill.cfg, by each Arm quill under qemu-user
# and by the native quill. The new list, the working file (files.2), the
# final screen as printed without a terminal and the exit code must be the
# same. (The setup session under tmux, saved byte for byte, is the Arm
# build's own setup.setup_session_test, which scripts/arm-cross-test.sh runs.)
#
#   scripts/arm-program-checks.sh NATIVE_QUILL [ARM BUILD DIR...]
#
# The Arm build directories (default build-arm64 and build-armhf) come from
# scripts/arm-cross-test.sh, which leaves the wrapper that starts their
# quill under qemu in emulated/. Skips (exit 0, under CI=true a failure)
# where one is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
[ $# -ge 1 ] || { echo "usage: $0 NATIVE_QUILL [ARM BUILD DIR...]" >&2; exit 2; }
native=$(realpath "$1")
shift
buildDirs=("$@")
[ "${#buildDirs[@]}" -gt 0 ] || buildDirs=(build-arm64 build-armhf)

skip() {
  if [ "${CI:-}" = true ]; then echo "arm program checks: $*" >&2; exit 1; fi
  echo "arm program checks skipped: $*"
  exit 0
}
[ -x "$native" ] || skip "no native quill at $1"
for dir in "${buildDirs[@]}"; do
  [ -x "$dir/emulated/quill" ] || skip "no $dir/emulated/quill (run scripts/arm-cross-test.sh first)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lists=("$source"/tests/data/files_bbs/*.bbs)
[ "${#lists[@]}" = 8 ] || { echo "expected the eight lists in tests/data/files_bbs, found ${#lists[@]}" >&2; exit 1; }

# One conversion into $work/WHO/CASE: the list, files.2, the printed screen
# and the exit code.
convert() {  # who quill list mode settings
  local who=$1 quill=$2 list=$3 mode=$4 settings=$5
  local case=$work/$who/$(basename "$list" .bbs)-$mode-$settings
  mkdir -p "$case/area" "$case/root"
  cp "$list" "$case/area/FILES.BBS"
  [ "$settings" = examples ] && cp examples/quill.cfg "$case/root/quill.cfg"
  local arg=()
  [ "$mode" = pcb ] && arg=(pcb)
  local status=0
  (cd "$case/area" && QUILL_ROOT="$case/root" "$quill" "${arg[@]}" </dev/null >"$case/screen" 2>"$case/errors") || status=$?
  echo "$status" >"$case/status"
}

every_case() {  # who quill
  local list mode settings
  for list in "${lists[@]}"; do
    for mode in plain pcb; do
      for settings in none examples; do convert "$1" "$2" "$list" "$mode" "$settings"; done
    done
  done
}

every_case native "$native"
for case in "$work"/native/*; do
  name=$(basename "$case")
  [ "$(cat "$case/status")" = 0 ] || { echo "native quill failed on $name: $(cat "$case/errors")" >&2; exit 1; }
  cmp -s "$case/area/FILES.BBS" "tests/data/files_bbs/${name%-*-*}.bbs" &&
    { echo "native quill left $name unconverted" >&2; exit 1; }
done

# The architectures side by side.
pids=()
for dir in "${buildDirs[@]}"; do
  every_case "$(basename "$dir")" "$source/$dir/emulated/quill" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

failures=0
for dir in "${buildDirs[@]}"; do
  who=$(basename "$dir")
  same=0
  for case in "$work"/native/*; do
    name=$(basename "$case")
    for part in area/FILES.BBS root/files.2 screen status; do
      if ! cmp -s "$case/$part" "$work/$who/$name/$part"; then
        echo "FAIL: $who $name: $part differs from the native build's" >&2
        failures=$((failures + 1))
        continue 2
      fi
    done
    same=$((same + 1))
  done
  echo "$who: $same of $(ls "$work/native" | wc -l) conversions the same bytes as $native"
done
[ "$failures" = 0 ] || exit 1
echo "arm program checks: ok"
