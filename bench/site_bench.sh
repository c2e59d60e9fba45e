#!/usr/bin/env bash
# A board's web site in one run, against the viewer's page of each list:
# `quill site` over AREAS areas (default 2000) of a 20 KB list each, as a
# board keeps them, against one `quill view pcb LIST --html` process per
# list, one after another, each page written to a file, over the same
# lists. In rounds that take turns (the disk flushed before each), as
# medians:
#
# - a first run into an empty folder (default -j: the cores), and with -j 1:
#   goal: at most the time of the view processes;
# - a rerun over unchanged lists (nothing written);
# - the largest memory of the site run and of one view process (peak RSS).
#
#   bench/site_bench.sh [QUILL_BINARY] [AREAS] [ROUNDS]
set -euo pipefail

quill=${1:-build/quill}
areas=${2:-2000}
rounds=${3:-3}
[ -x "$quill" ] || { echo "no quill binary at $quill" >&2; exit 1; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-site-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
echo "making $areas areas of a 20 KB list..."
make_areas "$work/areas" "$areas"
list_bytes=$(stat -c %s "$work/areas/a00000/FILES.BBS")
find "$work/areas" -name FILES.BBS | sort | sed 's/$/\tArea/' >"$work/areas.txt"
mapfile -t lists < <(find "$work/areas" -name FILES.BBS | sort)

run_site() { rm -rf "$work/site" && sync && "$quill" -q site "$work/site" pcb --areas="$work/areas.txt" "$@"; }
rerun_site() { sync && "$quill" -q site "$work/site" pcb --areas="$work/areas.txt"; }
run_views() {
  rm -rf "$work/views" && mkdir "$work/views" && sync
  local list at=0
  for list in "${lists[@]}"; do
    "$quill" view pcb "$list" --html >"$work/views/$at.html"
    at=$((at + 1))
  done
}
check_site() {
  [ "$(find "$work/site/areas" -name '*.html' | wc -l)" = "$areas" ] || {
    echo "quill site did not make $areas pages" >&2
    exit 1
  }
}

# The lists in the page cache before the first round.
cat "${lists[@]}" >/dev/null
site_times="" serial_times="" rerun_times="" view_times=""
for _ in $(seq "$rounds"); do
  v=$(seconds run_views)
  s=$(seconds run_site); check_site
  r=$(seconds rerun_site)
  j=$(seconds run_site -j 1); check_site
  view_times+=" $v" site_times+=" $s" rerun_times+=" $r" serial_times+=" $j"
done
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
rm -rf "$work/site"
site_kb=$(peak "$quill" -q site "$work/site" pcb --areas="$work/areas.txt")
view_kb=$(peak "$quill" view pcb "${lists[0]}" --html)

view_m=$(echo "$view_times" | median) site_m=$(echo "$site_times" | median)
serial_m=$(echo "$serial_times" | median) rerun_m=$(echo "$rerun_times" | median)
echo
printf '%d areas of a %d-byte list, %d cores, medians of %d rounds that take turns\n' "$areas" "$list_bytes" "$(nproc)" "$rounds"
printf '  %-48s %6s s (%s)\n' "quill view pcb LIST --html, a process per list" "$view_m" "$(echo "$view_times" | range)"
printf '  %-48s %6s s (%s)\n' "quill site OUT pcb --areas=FILE (default -j)" "$site_m" "$(echo "$site_times" | range)"
printf '  %-48s %6s s (%s)\n' "quill site -j 1" "$serial_m" "$(echo "$serial_times" | range)"
printf '  %-48s %6s s (%s)\n' "quill site, a rerun over unchanged lists" "$rerun_m" "$(echo "$rerun_times" | range)"
printf '  site / view processes: %sx, site -j 1 / view processes: %sx (goal: at most 1x)\n' \
  "$(ratio "$site_m" "$view_m")" "$(ratio "$serial_m" "$view_m")"
printf '  peak memory: quill site %s KB, one quill view --html %s KB\n' "$site_kb" "$view_kb"
