#!/usr/bin/env bash
# quill.exe's viewer and setup under wine's console, measured by hand (not
# a test): wine draws the console on the tmux pane it runs in, as a console
# window would show it (the cells path, as windows-program-checks.sh runs it).
#
#   bench/wine_viewer_bench.sh [QUILL_EXE] [KEYS]
#
# Reports, each against its goal:
# - how long each of KEYS (default 40) presses of j in `quill view` takes
#   to show on the status row, sent one after the other as soon as the
#   last one shows (goal: every one within 100 ms, the worst included);
# - the CPU time quill.exe, and wine's server and console host, use in 5 s of an idle
#   `quill view` and an idle `quill /s` menu (goal: near none, at most
#   20 ms a second; wine's own timers take a little).
# Exit status 1 when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
exe=$(realpath "${1:-build-windows/quill.exe}")
keys=${2:-40}
[ -f "$exe" ] || { echo "no quill.exe at $exe" >&2; exit 1; }
source scripts/wine-prefix.sh
[ -n "$QUILL_WINE" ] || { echo "needs wine (wine and wine64)" >&2; exit 1; }
source tests/support/tmux_lib.sh
source bench/helpers.sh

work=$TMUX_WORK
mkdir -p "$work/root" "$work/area"
write_settings "$work/root/quill.cfg"
# A long list, so that every j moves the view.
cat tests/data/files_bbs/*.bbs >"$work/area/FILES.BBS"
cat >"$work/quill" <<WRAP
#!/bin/sh
QUILL_ROOT=$work/root QUILL_CONSOLE=cells LC_ALL=C.UTF-8 exec "$QUILL_WINE" "$exe" "\$@"
WRAP
chmod +x "$work/quill"
tmux_begin

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The wineserver and the console host (conhost.exe, which draws the
# console on the pane) of this prefix; other prefixes may have their own.
helper_pids() {
  local pid
  for pid in $(pgrep -f 'wineserver|conhost\.exe'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
}
sum_ticks() { local total=0 pid; for pid in "$@"; do total=$((total + $(cpu_ticks "$pid"))); done; echo "$total"; }
# Milliseconds of CPU that quill.exe, and wine's server and console host,
# use in 5 s from now.
idle_ms() {
  local program helpers p0 h0 p1 h1
  program=$(cat "$TMUX_WORK/pid")
  mapfile -t helpers < <(helper_pids)
  p0=$(cpu_ticks "$program")
  h0=$(sum_ticks "${helpers[@]}")
  sleep 5
  p1=$(cpu_ticks "$program")
  h1=$(sum_ticks "${helpers[@]}")
  echo $(( (p1 - p0) * 1000 / ticks_per_second )) $(( (h1 - h0) * 1000 / ticks_per_second ))
}
status_row() { tmux_text | tail -n 1; }
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

missed=0
judge() {  # judge NAME VALUE GOAL UNIT
  local verdict=ok
  [ "$2" -le "$3" ] || { verdict=MISSED; missed=1; }
  printf '  %-44s %6s %s   goal: at most %s %s   %s\n' "$1" "$2" "$4" "$3" "$4" "$verdict"
}

echo "== quill view, $keys presses of j ($(stat -c %s "$work/area/FILES.BBS") bytes of lists)"
tmux_run "$work/area" "$work/quill" view
tmux_wait_for "Row 1 of" 60 >/dev/null
sleep 1
times=()
for _ in $(seq "$keys"); do
  before=$(status_row)
  start=$(date +%s%N)
  tmux_keys j
  while [ "$(status_row)" = "$before" ]; do
    [ "$(ms_since "$start")" -lt 30000 ] || break
    sleep 0.002
  done
  times+=("$(ms_since "$start")")
done
echo "  each key, ms: ${times[*]}"
worst=$(printf '%s\n' "${times[@]}" | sort -n | tail -n 1)
echo "  median $(echo "${times[*]}" | median) ms, range $(echo "${times[*]}" | range) ms"
judge "the slowest key" "$worst" 100 ms
sleep 2
read -r viewCpu viewServer < <(idle_ms)
judge "idle quill view: quill.exe CPU in 5 s" "$viewCpu" 100 ms
judge "idle quill view: wineserver, conhost in 5 s" "$viewServer" 100 ms
tmux_keys q
tmux_wait_exit 20 >/dev/null

echo "== quill /s, idle at its menu"
tmux_run "$work" "$work/quill" /s
tmux_wait_for "SaVe & QuiT" 30 >/dev/null
sleep 1
read -r setupCpu setupServer < <(idle_ms)
judge "idle quill /s: quill.exe CPU in 5 s" "$setupCpu" 100 ms
judge "idle quill /s: wineserver, conhost in 5 s" "$setupServer" 100 ms
tmux_keys C-c
tmux_wait_exit 20 >/dev/null || true

[ "$missed" = 0 ] || { echo "a goal was missed"; exit 1; }
echo "every goal met"
