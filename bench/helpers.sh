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

# make_areas DIR AREAS: AREAS areas DIR/a00000..., each with its own 20 KB
# list as a board keeps it: a heading framed with box lines, entry heads
# with the [..] download counter, description continuation lines, and now
# and then a PCBoard colour code. Every area's list differs.
make_areas() {
  python3 - "$1" "$2" <<'PY'
import os, random, sys
random.seed(7)
words = "utility archive game demo music graphics text viewer editor driver update patch shareware freeware disk tool".split()
def lines(area):
    yield b"\xda" + b"\xc4" * 60 + b"\xbf"
    yield b"\xb3 @X0EArea %d: uploads of the month@X07" % area
    yield b"\xc0" + b"\xc4" * 60 + b"\xd9"
    yield b""
    while True:
        name = b"FILE%04d.ZIP" % random.randint(0, 9999)
        desc = b" ".join(random.choice(words).encode() for _ in range(random.randint(3, 8)))
        head = b"%-13s[%02d] %02d-%02d-96  %s" % (name, random.randint(0, 99), random.randint(1, 12), random.randint(1, 28), desc)
        if random.random() < 0.1:
            head += b" @X0C(new)@X07"
        yield head
        for _ in range(random.randint(0, 3)):
            yield b" " * 34 + b"| " + b" ".join(random.choice(words).encode() for _ in range(random.randint(4, 9)))
for area in range(int(sys.argv[2])):
    data = b""
    for line in lines(area):
        if len(data) + len(line) + 2 > 20 * 1024:
            break
        data += line + b"\r\n"
    os.makedirs("%s/a%05d" % (sys.argv[1], area))
    open("%s/a%05d/FILES.BBS" % (sys.argv[1], area), "wb").write(data)
PY
}
