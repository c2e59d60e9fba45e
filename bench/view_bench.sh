#!/usr/bin/env bash
# The viewer on a large list, measured by hand (not a test).
#
#   bench/view_bench.sh [QUILL_BINARY] [SIZE_MB]
#
# Generates a SIZE_MB list (default 1024) in a scratch folder under /tmp,
# removed afterwards, and reports:
# - the peak resident set of `quill view FILE | cat`, of
#   `quill view pcb --preview FILE | cat` (goal: under 256 MB; the row cap
#   bounds the canvas, the file's size must not count) and of a 16-byte
#   file that moves the cursor a billion rows down (goal: under 32 MB);
# - how long the viewer takes to show its first screen in a terminal
#   (tmux, 80x25; goal: within half a second of the start), and how long
#   End takes to lay the list out as far as the row cap, each with the
#   viewer's peak memory until then.
set -euo pipefail

quill=${1:-build/quill}
size_mb=${2:-1024}
[ -x "$quill" ] || { echo "no quill binary at $quill" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
command -v tmux >/dev/null || { echo "needs tmux" >&2; exit 1; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")
repo=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d /tmp/quill-view-bench-XXXXXX)
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT"
cp "$repo/examples/quill.cfg" "$QUILL_ROOT/"

# A list as callers get it: entries with PCBoard colour codes, ANSI colour
# sequences and description lines, one megabyte written over and over.
python3 - "$size_mb" "$work/FILES.BBS" <<'PY'
import sys
entry = (b"TELIX322.ZIP [12]  @X0ETelix v3.22@X07 - the \x1b[33mclassic\x1b[37m DOS terminal program,\r\n"
         b"                                  with ZMODEM, SEAlink and a script\r\n"
         b"                                  language (SALT).\r\n")
chunk = entry * (1024 * 1024 // len(entry))
with open(sys.argv[2], "wb") as out:
    for _ in range(int(sys.argv[1])):
        out.write(chunk)
PY
printf '\033[999999999B X' >"$work/tiny"
echo "list: $(stat -c %s "$work/FILES.BBS") bytes"

peak_rss() {  # KB, of the viewer printing to a pipe
  /usr/bin/time -o "$work/rss" -f '%M %e' "$quill" view "$@" </dev/null 2>"$work/stderr" | cat >/dev/null
  read -r kb seconds <"$work/rss"
  awk -v k="$kb" -v s="$seconds" 'BEGIN { printf "%7d KB = %6.1f MB in %5.2f s", k, k / 1024, s }'
}
echo "peak resident memory:"
echo "  quill view FILE | cat                    $(peak_rss "$work/FILES.BBS")  (goal: under 256 MB)"
echo "      stderr: $(cat "$work/stderr")"
echo "  quill view pcb --preview FILE | cat      $(peak_rss pcb --preview "$work/FILES.BBS")  (goal: under 256 MB)"
echo "  quill view TINY | cat (16 bytes)         $(peak_rss "$work/tiny")  (goal: under 32 MB)"
echo "      rows printed: $("$quill" view "$work/tiny" </dev/null | wc -l)"

now_ms() { date +%s%3N; }
wait_for() {  # text, then seconds: the milliseconds until the pane shows it
  local start=$1 text=$2 deadline=$(($(now_ms) + $3 * 1000))
  while ! tmux -S "$socket" capture-pane -p -t bench | grep -qF -- "$text"; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo "timed out waiting for $text" >&2; exit 1; }
    sleep 0.005
  done
  echo $(($(now_ms) - start))
}
tmux -S "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 "sleep 600"
tmux -S "$socket" set-option -g status off >/dev/null
for mode in "" "pcb --preview"; do
  tmux -S "$socket" respawn-pane -k -t bench "sleep 0.2; exec $quill view $mode $work/FILES.BBS"
  start=$(($(now_ms) + 200))
  first=$(wait_for "$start" "Row 1 of" 10)
  pid=$(tmux -S "$socket" display-message -p -t bench '#{pane_pid}')
  first_rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  tmux -S "$socket" send-keys -t bench End
  start=$(now_ms)
  end=$(wait_for "$start" "100%" 300)
  end_rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  echo "quill view $mode FILE in tmux: first screen after $first ms (peak $((first_rss / 1024)) MB so far)," \
    "End at the row cap after $end ms (peak $((end_rss / 1024)) MB)"
  echo "    $(tmux -S "$socket" capture-pane -p -t bench | tail -1)"
  tmux -S "$socket" send-keys -t bench q
done
