# The benchmarks' helpers, sourced by the scripts that time runs over
# generated lists: the settings they run with, a command's wall time, and
# the median, range and ratio of figures.

# Settings as a sysop has them, written to PATH: a separator and a colour map.
write_settings() {
  python3 - "$1" <<'PY'
import sys
text = b"\xc4\xc4\xc4\xc4 new uploads \xc4\xc4\xc4\xc4"
record = bytes([len(text)]) + text.ljust(72, b" ") + b"\x0e" + b"\x02" + b"33" + bytes(range(1, 16)) + bytes([3] * 15)
open(sys.argv[1], "wb").write(record.ljust(107, b"\0")[:107])
PY
}

seconds() {  # wall time of a command, in seconds with milliseconds
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
