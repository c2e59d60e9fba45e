#!/usr/bin/env bash
# The fixed cost of a small run: `quill -q pcb` over a 20 KB list against
# a safe rewrite of a copy of the same list by the plain C program (read
# once, write beside, flush, rename), each started as a process of its own,
# alternating, RUNS times each (default 300). A board with many areas makes
# such runs by the thousand.
#
#   bench/small_runs_bench.sh [QUILL_BINARY] [SAFE_REWRITE_BINARY] [RUNS]
#
# Goal: the total time of the quill runs within 1.6x that of the safe
# rewrites.
set -euo pipefail

quill=${1:-build/quill}
safe_rewrite=${2:-build/bench/safe_rewrite}
runs=${3:-300}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for program in "$quill" "$safe_rewrite"; do
  [ -x "$program" ] || { echo "no program at $program (safe_rewrite: -DQUILL_BENCHMARKS=ON)" >&2; exit 1; }
done
quill=$(realpath "$quill")
safe_rewrite=$(realpath "$safe_rewrite")

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-small-runs-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT" "$work/area" "$work/copy"

# A board as a sysop keeps it: its settings, and 20 KB of a real list in
# the counter layout (a 6 KB one, over again), cut at a line end: a run
# with nothing to warn of.
cp "$source_dir/examples/quill.cfg" "$QUILL_ROOT/"
list=$source_dir/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs
for _ in 1 2 3 4; do cat "$list"; done | head -c 20480 | sed '$d' >"$work/area/FILES.BBS"
cp "$work/area/FILES.BBS" "$work/copy/FILES.BBS"
# The first run marks the list; every timed run then meets a list of its own.
(cd "$work/area" && "$quill" -q pcb)

quill_total=0
copy_total=0
# Microseconds the command takes, started as a process from this shell.
elapsed() {
  local start=${EPOCHREALTIME/./}
  "$@"
  local end=${EPOCHREALTIME/./}
  echo $((end - start))
}
cd "$work/area"
for ((run = 0; run < runs; run++)); do
  quill_total=$((quill_total + $(elapsed "$quill" -q pcb)))
  copy_total=$((copy_total + $(elapsed "$safe_rewrite" "$work/copy/FILES.BBS")))
done

printf 'list: %d bytes, %d runs each\n' "$(stat -c %s "$work/copy/FILES.BBS")" "$runs"
printf 'quill -q pcb:  %8.1f ms in all, %6.3f ms a run\n' "$(bc -l <<<"$quill_total / 1000")" \
  "$(bc -l <<<"$quill_total / 1000 / $runs")"
printf 'safe rewrite:  %8.1f ms in all, %6.3f ms a run\n' "$(bc -l <<<"$copy_total / 1000")" \
  "$(bc -l <<<"$copy_total / 1000 / $runs")"
ratio=$(bc -l <<<"$quill_total / $copy_total")
verdict=$(bc -l <<<"$ratio <= 1.6")
printf 'ratio: %.2f (goal <= 1.60)%s\n' "$ratio" "$([ "$verdict" = 1 ] || echo ' MISSED')"
