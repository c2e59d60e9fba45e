#!/usr/bin/env bash
# What the area check reads, on the real program without a terminal: areas
# files as other tools write them (UTF-8 with a byte-order mark, UTF-16 of
# both byte orders, blanks around the lines), a line with a NUL and one
# with a stray mark (refused, shown escaped), a list named by its path that
# ends in a SAUCE record (converted, the record kept) beside a PNG
# (refused), and a FILES.BBS that is a FIFO (that area failed, the others
# converted).
# Arguments: the quill binary, the source directory.
set -u
quill=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/driver/common.sh"
gus=$SOURCE_DIR/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs
owl=$SOURCE_DIR/tests/data/files_bbs/files_bbs-night_owl_7-1992.bbs
board=$scratch/board
mkdir -p "$scratch/root" "$board"
cp "$SOURCE_DIR/examples/quill.cfg" "$scratch/root/quill.cfg"

run() {
  local name=$1
  shift
  (cd "$board" && QUILL_ROOT=$scratch/root "$quill" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err")
  status=$?
}
said() { cat "$scratch/$1.out" "$scratch/$1.err"; }
fresh() {
  rm -rf "$board"
  mkdir -p "$board/Übersicht" "$board/gus"
  install -m 644 "$gus" "$board/gus/FILES.BBS"
  install -m 644 "$owl" "$board/Übersicht/FILES.BBS"
}

# 1. One text, four encodings: the same two areas converted.
text=$'  gus \r\n# the board\r\n\tÜbersicht\r\n'
printf '%s' "$text" >"$scratch/utf8.txt"
{ printf '\xEF\xBB\xBF'; printf '%s' "$text"; } >"$scratch/bom.txt"
{ printf '\xFF\xFE'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE; } >"$scratch/utf16le.txt"
{ printf '\xFE\xFF'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16BE; } >"$scratch/utf16be.txt"
expected="gus: converted: 181 lines, 48 entries, 48 separators, 133 continuation lines, 0 colour codes
Übersicht: converted: 667 lines, 0 entries, 0 separators, 0 continuation lines, 0 colour codes"
for encoding in utf8 bom utf16le utf16be; do
  fresh
  run "$encoding" pcb --areas="$scratch/$encoding.txt" </dev/null
  [ "$status" = 0 ] && [ "$(cat "$scratch/$encoding.out")" = "$expected" ] ||
    fail "$encoding: exit code $status: $(said "$encoding")"
  fresh
  run "$encoding-pipe" pcb --areas=- <"$scratch/$encoding.txt"
  [ "$status" = 0 ] && [ "$(cat "$scratch/$encoding-pipe.out")" = "$expected" ] ||
    fail "$encoding from a pipe: exit code $status: $(said "$encoding-pipe")"
done

# 2. Refused lines stop the run before anything is touched, their bytes shown.
fresh
for refused in "gus\\0/etc:gus\\000/etc" "\\xEF\\xBB\\xBFgus:\\357\\273\\277gus"; do
  line=${refused%%:*} shown=${refused#*:}
  printf "gus\\n$line\\n" | (cd "$board" && QUILL_ROOT=$scratch/root "$quill" -q --areas=- 2>"$scratch/refused.err")
  status=$?
  [ "$status" = 2 ] && [ "$(cat "$scratch/refused.err")" = "quill: no such area: $shown - nothing was converted" ] ||
    fail "line $line: exit code $status: $(cat "$scratch/refused.err")"
  cmp -s "$board/gus/FILES.BBS" "$gus" || fail "line $line: the list was touched"
done

# 3. A list named by its path with a SAUCE record at its end (a Ctrl-Z, a
# comment block, the record) is converted and keeps the record as it was;
# a PNG stops the run.
fresh
sauce() {
  printf '\x1aCOMNT%-64s' 'drawn for the board'
  printf 'SAUCE00%-35s%-20s%-20s%-8s' 'Files' 'sysop' 'board' '19960101'
  head -c 14 /dev/zero
  printf '\x01'
  head -c 23 /dev/zero
}
{ cat "$gus"; sauce; } >"$board/DIR10"
sauce >"$scratch/sauce"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$board/logo.png"
run png pcb DIR10 logo.png
[ "$status" = 2 ] && grep -qx 'quill: not a text list: logo.png (it holds a NUL byte in its first 64 KB) - nothing was converted' "$scratch/png.err" ||
  fail "a PNG named: exit code $status: $(said png)"
run sauce -v pcb DIR10
[ "$status" = 0 ] && grep -q '^DIR10: converted: 181 lines, 48 entries' "$scratch/sauce.out" ||
  fail "a list with a SAUCE record: exit code $status: $(said sauce)"
tail -c "$(stat -c %s "$scratch/sauce")" "$board/DIR10" | cmp -s - "$scratch/sauce" || fail "the SAUCE record was not kept"

# 4. A FIFO under the list's name fails its area, and only that one.
fresh
mkdir "$board/uploads"
mkfifo "$board/uploads/FILES.BBS"
run fifo -v pcb uploads gus
[ "$status" = 1 ] || fail "a FIFO list: exit code $status: $(said fifo)"
[ "$(cat "$scratch/fifo.out")" = "uploads: failed: uploads/FILES.BBS is not a regular file
gus: converted: 181 lines, 48 entries, 48 separators, 133 continuation lines, 0 colour codes" ] ||
  fail "a FIFO list: $(said fifo)"
[ "$(cat "$scratch/fifo.err")" = "quill: uploads/FILES.BBS is not a regular file" ] || fail "a FIFO list: $(said fifo)"
echo "ok"
