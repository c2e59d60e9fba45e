#!/usr/bin/env bash
# The README's nightly crontab line, as printed there (its paths put in a
# scratch board), over a board of every real list there is: each area's
# list converted by default in the layout it shows, a separator right
# above every line that starts with a file's name, nothing in the log;
# and the same line the next night changes no byte.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/driver/common.sh"
corpus=${QUILL_CORPUS_DIR:-$(dirname "$SOURCE_DIR")/shared/corpus}

line=$(sed -n '/^```crontab$/{n;p;q}' "$SOURCE_DIR/README.md")
[ -n "$line" ] || fail "README.md has no crontab block"
command=${line#* * * * * }
[ "$command" != "$line" ] || fail "the crontab line has no five time fields: $line"
case $command in
  *"/bbs/files"*"/bbs/quill"*"/usr/bin/quill"*"/var/log/quill.log"*) ;;
  *) fail "the crontab line names other paths than this test puts in place: $command" ;;
esac
command=${command//\/bbs\/files/$scratch/bbs/files}
command=${command//\/bbs\/quill/$scratch/bbs/quill}
command=${command//\/usr\/bin\/quill/$quill}
command=${command//\/var\/log\/quill.log/$scratch/quill.log}

# The board: every list in an area of its own, in the spellings boards use.
mkdir -p "$scratch/bbs/quill"
cp "$SOURCE_DIR/examples/quill.cfg" "$scratch/bbs/quill/quill.cfg"
n=0
for list in "$SOURCE_DIR"/tests/data/files_bbs/*.bbs "$corpus"/files_bbs/*.bbs; do
  [ -f "$list" ] || continue
  n=$((n + 1))
  names=(FILES.BBS files.bbs Files.Bbs)
  mkdir -p "$scratch/bbs/files/area$n"
  cp "$list" "$scratch/bbs/files/area$n/${names[n % 3]}"
  chmod u+w "$scratch/bbs/files/area$n/${names[n % 3]}"
  echo "area$n ${list##*/}" >>"$scratch/areas"
done
[ "$n" -ge 8 ] || fail "only $n lists for the board"

sh -c "$command" </dev/null >"$scratch/cron.out" 2>&1
[ -s "$scratch/cron.out" ] && fail "the nightly line printed: $(cat "$scratch/cron.out")"
[ -s "$scratch/quill.log" ] && fail "the log holds: $(head -c 2000 "$scratch/quill.log")"

# Each line that starts with a letter or a digit has the separator line
# right above it (the pcb run converts the settings' own codes in it too).
python3 - "$scratch/bbs/files" <<'PY' || fail "a file name without its separator"
import pathlib, sys
bad = 0
for path in sorted(pathlib.Path(sys.argv[1]).glob("area*/*")):
    lines = path.read_bytes().split(b"\r\n")
    separators = {line for line in lines if line.startswith(b"\x1b[")}
    if len(separators) != 1:
        print(f"{path}: {len(separators)} kinds of separator line", file=sys.stderr)
        bad += 1
    names = 0
    for above, line in zip([b""] + lines, lines):
        if line[:1].isalnum():
            names += 1
            if not above.startswith(b"\x1b["):
                print(f"{path}: no separator above {line[:40]!r}", file=sys.stderr)
                bad += 1
    if names == 0:
        print(f"{path}: no file name", file=sys.stderr)
        bad += 1
sys.exit(1 if bad else 0)
PY

# The next night.
cp -a "$scratch/bbs/files" "$scratch/first"
sh -c "$command" </dev/null >"$scratch/cron.out" 2>&1
[ -s "$scratch/quill.log" ] && fail "the second night's log holds: $(head -c 2000 "$scratch/quill.log")"
diff -r "$scratch/first" "$scratch/bbs/files" >&2 || fail "the second night changed the lists"
echo "nightly line: ok ($n areas)"
