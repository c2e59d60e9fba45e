#!/usr/bin/env bash
# Speed and memory of conversion runs, measured against the limit of a safe
# rewrite: bench/SafeRewrite.c (safe_rewrite), which reads a list once,
# writes it once beside itself, flushes it and renames it over the list.
#
#   bench/convert_bench.sh [QUILL_BINARY] [SAFE_REWRITE] [SPEED_MB] [MEMORY_MB] [AREAS]
#
# SAFE_REWRITE defaults to bench/safe_rewrite beside the binary (a build
# with -DQUILL_BENCHMARKS=ON makes it). In the same run:
#
# - a plain `quill -q` run and a `quill -q pcb` run over a SPEED_MB list
#   (default 64), each against safe_rewrite over the same list, in rounds
#   that take turns (each on a fresh copy, the disk flushed before each),
#   as the median of the rounds: goals plain <= 2.0x, pcb <= 2.3x;
# - the peak resident set of runs over a MEMORY_MB list (default 256) as
#   boards keep them, over MEMORY_MB with no line end at all, and over a
#   list with one 100 MB line among ordinary ones: goals under 10 MB for
#   the ordinary list, under 16 MB for any input;
# - AREAS areas (default 2000) of a 20 KB list each, converted by one
#   `quill -q pcb` per area, 8 at once (xargs -P 8), against safe_rewrite
#   run the same way: goal <= 2.0x;
# - the processor path alone: `quill -q [pcb] --stdout` to /dev/null over
#   the SPEED_MB list, against `cat` of it;
# - where valgrind is installed, the instructions a line (callgrind) of
#   `quill -q [pcb] --stdout` over 8 MB of entry heads with two
#   description lines each and a heading now and then, in the default
#   layout choice and with --entries=counter and column1: goals at most
#   300 a line plain, 400 with pcb.
set -euo pipefail

quill=${1:-build/quill}
safe=${2:-$(dirname "$quill")/bench/safe_rewrite}
speed_mb=${3:-64}
memory_mb=${4:-256}
areas=${5:-2000}
rounds=7
area_rounds=3
[ -x "$quill" ] || { echo "no quill binary at $quill" >&2; exit 1; }
[ -x "$safe" ] || { echo "no safe_rewrite at $safe (build with -DQUILL_BENCHMARKS=ON)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")
safe=$(cd "$(dirname "$safe")" && pwd)/$(basename "$safe")

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT" "$work/area"
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
write_settings "$QUILL_ROOT/quill.cfg"

# A list as a board keeps it: area headings framed with box lines, entry
# heads with the [..] download counter, description continuation lines,
# blank lines, and now and then a PCBoard colour code.
generate() {
  python3 - "$1" "$2" <<'PY'
import random, sys
size = int(float(sys.argv[1]) * 1024 * 1024)
random.seed(7)
words = "utility archive game demo music graphics text viewer editor driver update patch shareware freeware disk tool".split()
with open(sys.argv[2], "wb", buffering=1 << 20) as out:
    written = 0
    area = 0
    while written < size:
        area += 1
        block = [b"\xda" + b"\xc4" * 60 + b"\xbf", b"\xb3 @X0EArea %d: uploads of the month@X07" % area, b"\xc0" + b"\xc4" * 60 + b"\xd9", b""]
        for entry in range(random.randint(20, 60)):
            name = b"FILE%04d.ZIP" % random.randint(0, 9999)
            desc = b" ".join(random.choice(words).encode() for _ in range(random.randint(3, 8)))
            head = b"%-13s[%02d] %02d-%02d-96  %s" % (name, random.randint(0, 99), random.randint(1, 12), random.randint(1, 28), desc)
            if random.random() < 0.1:
                head += b" @X0C(new)@X07"
            block.append(head)
            for _ in range(random.randint(0, 3)):
                block.append(b" " * 34 + b"| " + b" ".join(random.choice(words).encode() for _ in range(random.randint(4, 9))))
        block.append(b"")
        data = b"\r\n".join(block) + b"\r\n"
        out.write(data)
        written += len(data)
PY
}


# The list the instructions a line are counted over: headings now and
# then, entry heads in the counter layout, each with two description lines.
generate_entries() {
  python3 - "$1" "$2" <<'PY'
import random, sys
size = int(float(sys.argv[1]) * 1024 * 1024)
random.seed(11)
words = "utility archive game demo music graphics text viewer editor driver update patch shareware freeware disk tool".split()
def text(lo, hi):
    return b" ".join(random.choice(words).encode() for _ in range(random.randint(lo, hi)))
with open(sys.argv[2], "wb", buffering=1 << 20) as out:
    written = 0
    area = 0
    while written < size:
        area += 1
        block = [b"\xda" + b"\xc4" * 50 + b"\xbf", b"\xb3 @X0EArea %d: new uploads@X07" % area, b"\xc0" + b"\xc4" * 50 + b"\xd9"]
        for entry in range(random.randint(30, 80)):
            name = b"FILE%04d.ZIP" % random.randint(0, 9999)
            head = b"%-13s[%02d] %02d-%02d-96  %s" % (name, random.randint(0, 99), random.randint(1, 12), random.randint(1, 28), text(3, 6))
            if random.random() < 0.1:
                head += b" @X0C(new)@X07"
            block.append(head)
            for _ in range(2):
                block.append(b" " * 34 + b"| " + text(3, 5))
        data = b"\r\n".join(block) + b"\r\n"
        out.write(data)
        written += len(data)
PY
}

fresh_list() { cp "$work/list" "$work/area/FILES.BBS" && sync; }
run_quill() { (cd "$work/area" && "$quill" -q "$@" </dev/null >/dev/null); }
run_safe() { "$safe" "$work/area/FILES.BBS"; }

echo "generating a ${speed_mb} MB list..."
generate "$speed_mb" "$work/list"
bytes=$(stat -c %s "$work/list")
cat "$work/list" >/dev/null
safe_times="" plain_times="" pcb_times="" plain_ratios="" pcb_ratios=""
for _ in $(seq "$rounds"); do
  fresh_list; s=$(seconds run_safe)
  fresh_list; p=$(seconds run_quill)
  fresh_list; c=$(seconds run_quill pcb)
  safe_times+=" $s" plain_times+=" $p" pcb_times+=" $c"
  plain_ratios+=" $(ratio "$p" "$s")" pcb_ratios+=" $(ratio "$c" "$s")"
done
fresh_list
plain_cpu=$( (cd "$work/area" && /usr/bin/time -f '%U %S' "$quill" -q </dev/null 2>&1 >/dev/null) | awk '{ printf "%.3f", $1 + $2 }')
fresh_list
pcb_cpu=$( (cd "$work/area" && /usr/bin/time -f '%U %S' "$quill" -q pcb </dev/null 2>&1 >/dev/null) | awk '{ printf "%.3f", $1 + $2 }')
# The processor path alone, the list read from the page cache and written
# nowhere, against cat of the same bytes.
fresh_list
stdout_plain="" stdout_pcb="" cat_times=""
run_stdout() { (cd "$work/area" && "$quill" -q "$@" --stdout </dev/null >/dev/null); }
cat_list() { cat "$work/area/FILES.BBS" >/dev/null; }
for _ in $(seq "$rounds"); do
  stdout_plain+=" $(seconds run_stdout)"
  stdout_pcb+=" $(seconds run_stdout pcb)"
  cat_times+=" $(seconds cat_list)"
done
rm -f "$work/list" "$work/area/FILES.BBS"

# Instructions a line, where valgrind counts them.
instructions=""
if command -v valgrind >/dev/null; then
  echo "counting instructions over 8 MB of entries..."
  generate_entries 8 "$work/area/FILES.BBS"
  entry_lines=$(wc -l <"$work/area/FILES.BBS")
  for entries in auto counter column1; do
    for mode in "" pcb; do
      # shellcheck disable=SC2086
      count=$( (cd "$work/area" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$quill" -q $mode --entries="$entries" --stdout </dev/null 2>&1 >/dev/null) |
        awk '/Collected/ { gsub(/,/, "", $4); print $4 }')
      instructions+=$(printf '  %-42s %4d a line (goal: at most %d)' \
        "quill -q ${mode:+$mode }--entries=$entries --stdout" "$((count / entry_lines))" "$([ -n "$mode" ] && echo 400 || echo 300)")
      instructions+=$'\n'
    done
  done
  rm -f "$work/area/FILES.BBS"
fi

# Peak resident set, in KB, of a run (plain, or with the given mode word)
# over FILES.BBS in the area.
peak_rss() {
  (cd "$work/area" && /usr/bin/time -v "$quill" -q "$@" </dev/null 2>&1 >/dev/null) |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}
report_rss() {  # label, KB, goal in MB
  awk -v l="$1" -v k="$2" -v g="$3" 'BEGIN { printf "  %-44s %7d KB = %5.1f MB (goal: under %d MB)\n", l, k, k / 1024, g }'
}
# Bytes without a line end: a text line with a colour code now and then.
endless() {
  python3 - "$1" "$2" <<'PY'
import sys
size = int(sys.argv[1]) * 1024 * 1024
chunk = (b"no line end here, @X0Conly text and codes@X07 " * 1400)[:64 * 1024]
with open(sys.argv[2], "wb") as out:
    while size > 0:
        out.write(chunk[:size])
        size -= len(chunk)
PY
}

echo "generating a ${memory_mb} MB list..."
generate "$memory_mb" "$work/area/FILES.BBS"
memory_bytes=$(stat -c %s "$work/area/FILES.BBS")
rss=$(peak_rss)
rss_pcb=$(peak_rss pcb)
echo "generating ${memory_mb} MB without a line end..."
endless "$memory_mb" "$work/area/FILES.BBS"
endless_rss=$(peak_rss)
endless "$memory_mb" "$work/area/FILES.BBS"
endless_pcb_rss=$(peak_rss pcb)
echo "generating a list with one 100 MB line..."
generate 8 "$work/head"
endless 100 "$work/line"
# After a box line, outside any entry: both rules keep the line whole.
{ cat "$work/head"; printf '\332\304\304 long \304\304\277\r\n'; cat "$work/line"; printf '\r\n'; cat "$work/head"; } >"$work/long-line"
rm -f "$work/head" "$work/line"
cp "$work/long-line" "$work/area/FILES.BBS"
long_rss=$(peak_rss)
cp "$work/long-line" "$work/area/FILES.BBS"
long_pcb_rss=$(peak_rss pcb)
rm -f "$work/long-line" "$work/area/FILES.BBS"

echo "making $areas areas of a 20 KB list..."
generate 0.03 "$work/small"
# Cut to the last whole line within 20 KB.
python3 - "$work/small" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
open(sys.argv[1], "wb").write(data[: data.rfind(b"\r\n", 0, 20 * 1024) + 2])
PY
small_bytes=$(stat -c %s "$work/small")
python3 - "$work/small" "$work/areas.orig" "$areas" <<'PY'
import os, sys
small = open(sys.argv[1], "rb").read()
for n in range(int(sys.argv[3])):
    os.makedirs("%s/a%05d" % (sys.argv[2], n))
    open("%s/a%05d/FILES.BBS" % (sys.argv[2], n), "wb").write(small)
PY
fresh_areas() { rm -rf "$work/areas" && cp -a "$work/areas.orig" "$work/areas" && sync; }
# One process per area, 8 at once; env -C starts each in its area
# without a shell.
each_area() { find "$work/areas" -mindepth 1 -maxdepth 1 -type d | sort | xargs -P 8 -I{} env -C {} "$@"; }
area_safe="" area_quill="" area_ratios=""
for _ in $(seq "$area_rounds"); do
  fresh_areas; s=$(seconds each_area "$safe" FILES.BBS)
  fresh_areas; q=$(seconds each_area "$quill" -q pcb)
  area_safe+=" $s" area_quill+=" $q" area_ratios+=" $(ratio "$q" "$s")"
done
# Every area had the same list: each is converted, and files.2 holds the result.
if cmp -s "$work/small" "$work/areas/a00000/FILES.BBS" || ! cmp -s "$QUILL_ROOT/files.2" "$work/areas/a00000/FILES.BBS"; then
  echo "the runs over the areas did not convert them" >&2
  exit 1
fi
rm -rf "$work/areas" "$work/areas.orig"

safe_m=$(echo "$safe_times" | median) plain_m=$(echo "$plain_times" | median) pcb_m=$(echo "$pcb_times" | median)
echo
printf 'list of %d bytes (%s MB), medians of %d rounds that take turns\n' "$bytes" "$speed_mb" "$rounds"
printf '  %-36s %6s s (%s): the storage'"'"'s own copy time\n' "safe_rewrite (read, write, flush, rename)" "$safe_m" "$(echo "$safe_times" | range)"
printf '  %-36s %6s s (%s)\n' "quill -q" "$plain_m" "$(echo "$plain_times" | range)"
printf '  %-36s %6s s (%s)\n' "quill -q pcb" "$pcb_m" "$(echo "$pcb_times" | range)"
printf '  plain run / safe_rewrite: %sx (median of the rounds %sx, rounds %s; goal: at most 2.0x)\n' \
  "$(ratio "$plain_m" "$safe_m")" "$(echo "$plain_ratios" | median)" "$(echo "$plain_ratios" | range)"
printf '  pcb run / safe_rewrite:   %sx (median of the rounds %sx, rounds %s; goal: at most 2.3x)\n' \
  "$(ratio "$pcb_m" "$safe_m")" "$(echo "$pcb_ratios" | median)" "$(echo "$pcb_ratios" | range)"
printf '  processor time: plain %s s, pcb %s s\n' "$plain_cpu" "$pcb_cpu"
echo "the processor path alone (--stdout to /dev/null), medians of $rounds rounds"
printf '  %-36s %6s s (%s)\n' "cat of the list" "$(echo "$cat_times" | median)" "$(echo "$cat_times" | range)"
printf '  %-36s %6s s (%s)\n' "quill -q --stdout" "$(echo "$stdout_plain" | median)" "$(echo "$stdout_plain" | range)"
printf '  %-36s %6s s (%s)\n' "quill -q pcb --stdout" "$(echo "$stdout_pcb" | median)" "$(echo "$stdout_pcb" | range)"
if [ -n "$instructions" ]; then
  echo "instructions a line (callgrind, $entry_lines lines of entry heads with two description lines each)"
  printf '%s' "$instructions"
else
  echo "instructions a line: valgrind is not installed"
fi
echo "peak resident set"
report_rss "plain run, list of $memory_bytes bytes" "$rss" 10
report_rss "pcb run, list of $memory_bytes bytes" "$rss_pcb" 10
report_rss "plain run, $memory_mb MB without a line end" "$endless_rss" 16
report_rss "pcb run, $memory_mb MB without a line end" "$endless_pcb_rss" 16
report_rss "plain run, one 100 MB line among others" "$long_rss" 16
report_rss "pcb run, one 100 MB line among others" "$long_pcb_rss" 16
area_safe_m=$(echo "$area_safe" | median) area_quill_m=$(echo "$area_quill" | median)
printf '%d areas of %d bytes, one process per area, 8 at once (xargs -P 8), medians of %d rounds\n' \
  "$areas" "$small_bytes" "$area_rounds"
printf '  %-36s %6s s (%s)\n' "safe_rewrite per area" "$area_safe_m" "$(echo "$area_safe" | range)"
printf '  %-36s %6s s (%s)\n' "quill -q pcb per area" "$area_quill_m" "$(echo "$area_quill" | range)"
printf '  quill -q pcb / safe_rewrite: %sx (rounds %s; goal: at most 2.0x)\n' \
  "$(ratio "$area_quill_m" "$area_safe_m")" "$(echo "$area_ratios" | range)"
