#!/usr/bin/env bash
# Speed and memory of a conversion run over a large generated file list.
#
#   bench/convert_bench.sh [QUILL_BINARY] [SPEED_MB] [MEMORY_MB]
#
# Reports, side by side: a plain `quill` run and a `quill pcb` run over a
# SPEED_MB list (default 64), and two plain copies of the same list with
# cat, the second flushed to disk (the floor: a pass reads and writes the
# list twice, and a safe replacement waits for the new list to reach the
# disk); then the peak resident set of runs over a MEMORY_MB list (default
# 256) as boards keep them, over a MEMORY_MB file with no line end at all,
# and over a list with one 100 MB line among ordinary ones.
# Goals: the plain run within 2x the two copies; peak RSS under 10 MB for
# the ordinary list, under 16 MB for the endless line and the 100 MB line.
set -euo pipefail

quill=${1:-build/quill}
speed_mb=${2:-64}
memory_mb=${3:-256}
[ -x "$quill" ] || { echo "no quill binary at $quill" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT" "$work/area"

# A list as a board keeps it: area headings framed with box lines, entry
# heads with the [..] download counter, description continuation lines,
# blank lines, and now and then a PCBoard colour code.
generate() {
  python3 - "$1" "$2" <<'PY'
import random, sys
size = int(sys.argv[1]) * 1024 * 1024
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

cpu_seconds() {  # user + system time of a command, in seconds
  /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" </dev/null >/dev/null && awk '{ printf "%.3f", $1 + $2 }' "$work/cpu"
}

seconds() {  # wall time of a command, in seconds with milliseconds
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

best_of_three() {  # before each time, then the command: the shortest wall time of three
  local prepare=$1 best="" time
  shift
  for _ in 1 2 3; do
    "$prepare"
    time=$(seconds "$@")
    best=$(awk -v a="$time" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}

run_quill() { (cd "$work/area" && "$quill" "$@" </dev/null >/dev/null); }
copy_twice() { cat "$work/list" >"$work/copy1" && cat "$work/copy1" >"$work/copy2" && sync "$work/copy2"; }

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

# Peak resident set, in KB, of a run (plain, or with the given mode word)
# over FILES.BBS in the area.
peak_rss() {
  (cd "$work/area" && /usr/bin/time -v "$quill" "$@" </dev/null 2>&1 >/dev/null) |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

report_rss() {  # label, KB, goal in MB
  awk -v l="$1" -v k="$2" -v g="$3" 'BEGIN { printf "  %-44s %7d KB = %5.1f MB (goal: under %d MB)\n", l, k, k / 1024, g }'
}

echo "generating a ${speed_mb} MB list..."
generate "$speed_mb" "$work/list"
bytes=$(stat -c %s "$work/list")
sync

fresh_list() { cp "$work/list" "$work/area/FILES.BBS"; }
cat "$work/list" >/dev/null
# Each figure is the best of three, so a busy moment of the machine does
# not make it.
plain=$(best_of_three fresh_list run_quill)
pcb=$(best_of_three fresh_list run_quill pcb)
copies=$(best_of_three true copy_twice)
rm -f "$work/copy1" "$work/copy2"
# The same again for processor time.
fresh_list
plain_cpu=$(cd "$work/area" && cpu_seconds "$quill")
copies_cpu=$(cpu_seconds sh -c "cat '$work/list' >'$work/copy1' && cat '$work/copy1' >'$work/copy2' && sync '$work/copy2'")
rm -f "$work/copy1" "$work/copy2" "$work/list"

echo "generating a ${memory_mb} MB list..."
generate "$memory_mb" "$work/area/FILES.BBS"
memory_bytes=$(stat -c %s "$work/area/FILES.BBS")
rss=$(peak_rss)

echo "generating ${memory_mb} MB without a line end..."
endless "$memory_mb" "$work/area/FILES.BBS"
endless_rss=$(peak_rss)
endless "$memory_mb" "$work/area/FILES.BBS"
endless_pcb_rss=$(peak_rss pcb)

echo "generating a list with one 100 MB line..."
generate 8 "$work/head"
endless 100 "$work/line"
# After a box line, outside any entry: both passes keep the line whole.
{ cat "$work/head"; printf '\332\304\304 long \304\304\277\r\n'; cat "$work/line"; printf '\r\n'; cat "$work/head"; } >"$work/long-line"
rm -f "$work/head" "$work/line"
cp "$work/long-line" "$work/area/FILES.BBS"
long_rss=$(peak_rss)
cp "$work/long-line" "$work/area/FILES.BBS"
long_pcb_rss=$(peak_rss pcb)
rm -f "$work/long-line"

echo
printf 'list of %d bytes (%s MB)\n' "$bytes" "$speed_mb"
printf '  %-28s %8s s\n' "quill (plain run)" "$plain" "quill pcb" "$pcb" "cat, two copies, 2nd synced" "$copies"
awk -v p="$plain" -v c="$copies" 'BEGIN { printf "  plain run / two copies: %.2fx wall time (goal: at most 2x)\n", p / c }'
printf '  %-28s %8s s\n' "quill, processor time" "$plain_cpu" "two copies, processor time" "$copies_cpu"
awk -v p="$plain_cpu" -v c="$copies_cpu" 'BEGIN { printf "  plain run / two copies: %.2fx processor time\n", p / c }'
echo "peak resident set"
report_rss "plain run, list of $memory_bytes bytes" "$rss" 10
report_rss "plain run, $memory_mb MB without a line end" "$endless_rss" 16
report_rss "pcb run, $memory_mb MB without a line end" "$endless_pcb_rss" 16
report_rss "plain run, one 100 MB line among others" "$long_rss" 16
report_rss "pcb run, one 100 MB line among others" "$long_pcb_rss" 16
