#!/usr/bin/env bash
# `quill view --png` on the tallest canvas a picture may have, measured by
# hand (not a test).
#
#   bench/png_bench.sh [QUILL_BINARY]
#
# Generates lists of 62,000 rows and of the row cap (62,500) in a scratch
# folder under /tmp, removed afterwards, and reports the peak resident set
# and the time of `quill view --png=OUT LIST` for each (goal: under 256 MB;
# the picture is drawn in bands, so its height must not count), and the
# picture's size.
set -euo pipefail

quill=${1:-build/quill}
[ -x "$quill" ] || { echo "no quill binary at $quill" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
repo=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d /tmp/quill-png-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT"
cp "$repo/examples/quill.cfg" "$QUILL_ROOT/"
printf 'x\r\n' >"$work/probe.bbs"
"$quill" view --png="$work/probe.png" "$work/probe.bbs" >/dev/null 2>&1 ||
  { echo "this quill makes no pictures: $("$quill" view --png="$work/probe.png" "$work/probe.bbs" 2>&1)" >&2; exit 1; }

# Rows as a list has them: an entry line with colour codes, its description.
python3 - "$work" <<'PY'
import sys
rows = (b"TELIX322.ZIP [12]  @X0ETelix v3.22@X07 - the \x1b[33mclassic\x1b[37m DOS terminal\r\n"
        b"                   with ZMODEM, SEAlink and a script language\r\n")
for count in (62000, 62500):
    with open(f"{sys.argv[1]}/rows-{count}.bbs", "wb") as out:
        out.write(rows * (count // 2))
PY

echo "quill view --png (goal: under 256 MB):"
for count in 62000 62500; do
  /usr/bin/time -o "$work/rss" -f '%M %e' "$quill" view --png="$work/out.png" "$work/rows-$count.bbs" </dev/null
  read -r kb seconds <"$work/rss"
  verdict=$([ "$kb" -lt $((256 * 1024)) ] && echo "within the goal" || echo "OVER THE GOAL")
  awk -v n="$count" -v k="$kb" -v s="$seconds" -v b="$(stat -c %s "$work/out.png")" -v v="$verdict" \
    'BEGIN { printf "  %6d rows: peak %7d KB = %6.1f MB in %5.2f s, picture %.1f MB (%s)\n", n, k, k / 1024, s, b / 1048576, v }'
done
