#!/usr/bin/env bash
# A whole board in one run, against the limit of safe replacements one
# after another: bench/SafeRewrite.c (safe_rewrite), one process that reads
# each list, writes it beside itself, flushes it and renames it over it.
#
#   bench/board_bench.sh [QUILL_BINARY] [SAFE_REWRITE] [AREAS] [ROUNDS]
#
# SAFE_REWRITE defaults to bench/safe_rewrite beside the binary (a build
# with -DQUILL_BENCHMARKS=ON makes it). AREAS areas (default 2000) of a
# 20 KB list each, as a board keeps them; in rounds that take turns (each
# on fresh copies, the disk flushed before each), as medians:
#
# - one `find | quill -q pcb --areas=-` (default -j: the cores) against
#   one safe_rewrite over the same files: goal <= 1.5x;
# - the same quill run with -j 1, and the speed-up of the default -j.
set -euo pipefail

quill=${1:-build/quill}
safe=${2:-$(dirname "$quill")/bench/safe_rewrite}
areas=${3:-2000}
rounds=${4:-5}
[ -x "$quill" ] || { echo "no quill binary at $quill" >&2; exit 1; }
[ -x "$safe" ] || { echo "no safe_rewrite at $safe (build with -DQUILL_BENCHMARKS=ON)" >&2; exit 1; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")
safe=$(cd "$(dirname "$safe")" && pwd)/$(basename "$safe")

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-board-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT"
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
write_settings "$QUILL_ROOT/quill.cfg"

echo "making $areas areas of a 20 KB list..."
make_areas "$work/areas.orig" "$areas"
list_bytes=$(stat -c %s "$work/areas.orig/a00000/FILES.BBS")
last=$(printf 'a%05d' $((areas - 1)))


fresh_areas() { rm -rf "$work/areas" "$QUILL_ROOT/files.2" && cp -a "$work/areas.orig" "$work/areas" && sync; }
lists() { find "$work/areas" -iname files.bbs | sort; }
# One process over every list, one after another.
run_safe() {
  local files
  mapfile -t files < <(lists)
  "$safe" "${files[@]}"
}
run_board() { lists | "$quill" -q "$@" pcb --areas=- >/dev/null; }
# Each list converted (the first one differs from its copy) and files.2
# holding the last area's list in the order named.
check_board() {
  if cmp -s "$work/areas.orig/a00000/FILES.BBS" "$work/areas/a00000/FILES.BBS" ||
    ! cmp -s "$QUILL_ROOT/files.2" "$work/areas/$last/FILES.BBS"; then
    echo "quill $* did not convert the board" >&2
    exit 1
  fi
}

# The areas' lists in the page cache before the first round.
cat "$work"/areas.orig/*/FILES.BBS >/dev/null
safe_times="" board_times="" serial_times="" ratios="" speedups=""
for _ in $(seq "$rounds"); do
  fresh_areas; s=$(seconds run_safe)
  fresh_areas; b=$(seconds run_board); check_board
  fresh_areas; j=$(seconds run_board -j 1); check_board -j 1
  safe_times+=" $s" board_times+=" $b" serial_times+=" $j"
  ratios+=" $(ratio "$b" "$s")" speedups+=" $(ratio "$j" "$b")"
done

safe_m=$(echo "$safe_times" | median) board_m=$(echo "$board_times" | median) serial_m=$(echo "$serial_times" | median)
echo
printf '%d areas of a %d-byte list, %d cores, medians of %d rounds that take turns\n' "$areas" "$list_bytes" "$(nproc)" "$rounds"
printf '  %-44s %6s s (%s)\n' "safe_rewrite, one process, one after another" "$safe_m" "$(echo "$safe_times" | range)"
printf '  %-44s %6s s (%s)\n' "find | quill -q pcb --areas=- (default -j)" "$board_m" "$(echo "$board_times" | range)"
printf '  %-44s %6s s (%s)\n' "find | quill -q -j 1 pcb --areas=-" "$serial_m" "$(echo "$serial_times" | range)"
printf '  quill / safe_rewrite: %sx (median of the rounds %sx, rounds %s; goal: at most 1.5x)\n' \
  "$(ratio "$board_m" "$safe_m")" "$(echo "$ratios" | median)" "$(echo "$ratios" | range)"
printf '  quill -j 1 / safe_rewrite: %sx (median of the rounds %sx)\n' \
  "$(ratio "$serial_m" "$safe_m")" "$(echo "$serial_times $safe_times" | awk '{ n = NF / 2; for (i = 1; i <= n; i++) printf "%.2f ", $i / $(i + n) }' | median)"
printf '  -j speed-up (-j 1 / default -j): %sx (median of the rounds %sx, rounds %s)\n' \
  "$(ratio "$serial_m" "$board_m")" "$(echo "$speedups" | median)" "$(echo "$speedups" | range)"
