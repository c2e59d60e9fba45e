#!/usr/bin/env bash
# A whole board in one run, without a terminal: areas named on the command
# line and in an areas file, one failing area among good ones, the checks
# that stop a run before anything is touched, --backup, --stdout, -j, the
# entry layouts and their warning and refusal, and the way back.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/driver/common.sh"
data=$SOURCE_DIR/tests/data/files_bbs
gus=$data/files_bbs-gus_archive-toastednet_org.bbs
owl=$data/files_bbs-night_owl_7-1992.bbs
cpm=$data/files_bbs-cpm_cdrom-walnut_creek-1994.bbs
bbs=$data/files_bbs-expanding_your_bbs-david_wolfe-1995.bbs
amiga=$data/files_bbs-aminet_cd_10-1996.bbs

mkdir -p "$scratch/root"
cp "$SOURCE_DIR/examples/quill.cfg" "$scratch/root/quill.cfg"
board=$scratch/board

# A run of quill in the board with the words given, no terminal: standard
# output in $scratch/NAME.out, standard error in $scratch/NAME.err, the exit
# code in $status, the name in $last_run.
run() {
  local name=$1
  shift
  last_run=$name
  (cd "$board" && QUILL_ROOT=$scratch/root "$quill" "$@" </dev/null >"$scratch/$name.out" 2>"$scratch/$name.err")
  status=$?
}
said() { cat "$scratch/$1.out" "$scratch/$1.err" | head -c 2000; }
expect_status() { [ "$status" = "$2" ] || fail "$1: exit code $status, not $2: $(said "$last_run")"; }
same() { cmp -s "$1" "$2" || fail "$3: $1 differs from $2"; }
differs() { cmp -s "$1" "$2" && fail "$3: $1 is unchanged"; }
# Every file under the board with its bytes' sum and its mode: what "touch
# nothing" compares.
snapshot() { (cd "$1" && find . -type f -printf '%p %m ' -exec md5sum {} \; | sort); }

# The board: a counter-layout list, the same with two colour codes in a
# heading, a list over a thousand lines in lower case, a list file of
# another name, an area with no list, and one whose list cannot be
# replaced (0444: refused for root too).
fresh_board() {
  chmod -R u+w "$board" 2>/dev/null
  rm -rf "$board" "$scratch/root/files.2"
  mkdir -p "$board"/{gus,colour,big,owl,none,locked}
  cp "$gus" "$board/gus/FILES.BBS"
  { printf '@X0EGUS uploads@X07\r\n'; cat "$gus"; } >"$board/colour/FILES.BBS"
  cp "$bbs" "$board/big/files.bbs"
  cp "$owl" "$board/owl/DIR10"
  cp "$cpm" "$board/locked/FILES.BBS"
  chmod 0444 "$board/locked/FILES.BBS"
  cp "$board/colour/FILES.BBS" "$scratch/board.colour"
  snapshot "$board" >"$scratch/board.before"
}

# 1. One failing area among good ones: exit 1, the others converted, the
# failing one unchanged, a line per area in the order named, the failure
# and the no-list warning on standard error; the same with -j 1.
for jobs in "" "-j 1"; do
  fresh_board
  # shellcheck disable=SC2086
  run board $jobs pcb gus colour locked big owl/DIR10 none
  expect_status "board $jobs" 1
  cat >"$scratch/board.expected" <<EOF
gus: converted in the counter layout: 181 lines, 48 entries, 48 separators, 133 continuation lines, 0 colour codes
colour: converted in the counter layout: 182 lines, 48 entries, 48 separators, 133 continuation lines, 2 colour codes
locked: failed: Cannot replace $board/locked/FILES.BBS: Permission denied - the list is unchanged.
big: converted in the column1 layout: 1,246 lines, 255 entries, 255 separators, 991 continuation lines, 0 colour codes
owl/DIR10: converted in the column1 layout: 667 lines, 104 entries, 104 separators, 563 continuation lines, 0 colour codes
none: no list
EOF
  diff "$scratch/board.expected" "$scratch/board.out" >&2 || fail "board $jobs: the lines per area differ"
  grep -qxF "quill: Cannot replace $board/locked/FILES.BBS: Permission denied - the list is unchanged." "$scratch/board.err" ||
    fail "board $jobs: the failure is not on standard error: $(cat "$scratch/board.err")"
  grep -qxF "quill: no list in none (no FILES.BBS in any spelling)" "$scratch/board.err" ||
    fail "board $jobs: no warning for the area without a list: $(cat "$scratch/board.err")"
  same "$board/locked/FILES.BBS" "$cpm" "board $jobs: the failing area"
  differs "$board/gus/FILES.BBS" "$gus" "board $jobs"
  differs "$board/big/files.bbs" "$bbs" "board $jobs"
  differs "$board/owl/DIR10" "$owl" "board $jobs"
  grep -q $'\e\\[' "$board/colour/FILES.BBS" && ! grep -q '@X' "$board/colour/FILES.BBS" ||
    fail "board $jobs: the colour codes were not converted"
  # The last converted area in the order named.
  same "$scratch/root/files.2" "$board/owl/DIR10" "board $jobs: files.2"
  [ -z "$(ls -A "$board/none")" ] || fail "board $jobs: the area without a list got a file"
  cp -a "$board" "$scratch/board.run${jobs// /}"
done
# The same lists either way.
diff -r "$scratch/board.run" "$scratch/board.run-j1" >&2 || fail "the board's lists differ between -j 1 and the default"

# With -q: no line per area, only the failure and the warnings.
fresh_board
run quiet -q pcb gus none locked
expect_status "board -q" 1
[ -s "$scratch/quiet.out" ] && fail "board -q printed on standard output: $(cat "$scratch/quiet.out")"
[ "$(cat "$scratch/quiet.err")" = "quill: no list in none (no FILES.BBS in any spelling)
quill: Cannot replace $board/locked/FILES.BBS: Permission denied - the list is unchanged." ] ||
  fail "board -q: standard error: $(cat "$scratch/quiet.err")"

# 2. The areas file: from a pipe (--areas=-) and from a file with comments,
# blank lines and a CR LF line; the words on the command line come first.
fresh_board
printf 'gus\n\n# the colour area is next\ncolour/FILES.BBS\n' |
  (cd "$board" && QUILL_ROOT=$scratch/root "$quill" pcb --areas=- >"$scratch/pipe.out" 2>"$scratch/pipe.err")
status=${PIPESTATUS[1]} last_run=pipe
expect_status "--areas=-" 0
[ "$(cat "$scratch/pipe.out")" = "gus: converted in the counter layout: 181 lines, 48 entries, 48 separators, 133 continuation lines, 0 colour codes
colour/FILES.BBS: converted in the counter layout: 182 lines, 48 entries, 48 separators, 133 continuation lines, 2 colour codes" ] ||
  fail "--areas=-: $(said pipe)"
same "$board/big/files.bbs" "$bbs" "--areas=- (big was not named)"
fresh_board
printf '# the board\n\n   \nowl/DIR10\r\n#big\nnone\n' >"$scratch/areas.txt"
run file pcb gus --areas="$scratch/areas.txt"
expect_status "--areas=FILE" 0
[ "$(cat "$scratch/file.out")" = "gus: converted in the counter layout: 181 lines, 48 entries, 48 separators, 133 continuation lines, 0 colour codes
owl/DIR10: converted in the column1 layout: 667 lines, 104 entries, 104 separators, 563 continuation lines, 0 colour codes
none: no list" ] || fail "--areas=FILE: $(said file)"
same "$board/big/files.bbs" "$bbs" "--areas=FILE (big was commented out)"

# 3. An area named twice (a directory, its FILES.BBS, and a link to it) is
# converted once: one line, the first run's counts, and the backup is the
# list as it was (a second conversion would back up the converted one).
fresh_board
ln -s gus "$board/link"
run twice -v --backup pcb gus gus/FILES.BBS ./gus link
expect_status "named twice" 0
[ "$(grep -c ': converted in the ' "$scratch/twice.out")" = 1 ] &&
  grep -qx 'gus: converted in the counter layout: 181 lines, 48 entries, 48 separators, 133 continuation lines, 0 colour codes' "$scratch/twice.out" ||
  fail "named twice: $(said twice)"
same "$board/gus/FILES.BAK" "$gus" "named twice: the backup"

# 4. The checks before anything is touched: a missing path or a named file
# with a NUL byte (a ZIP) stops the run, exit 2, wherever it stands, and
# no list, backup or files.2 is written.
fresh_board
printf 'PK\003\004\024\000\000\000\010\000' >"$board/gus/GUS.ZIP"
printf 'text first, then\000a NUL' >"$board/owl/late.nul"
snapshot "$board" >"$scratch/board.before"
while IFS='|' read -r words message; do
  # shellcheck disable=SC2086
  run refused --backup pcb $words
  expect_status "refusal ($words)" 2
  [ "$(cat "$scratch/refused.err")" = "quill: $message - nothing was converted" ] || fail "refusal ($words): $(said refused)"
  [ -s "$scratch/refused.out" ] && fail "refusal ($words) printed: $(cat "$scratch/refused.out")"
  snapshot "$board" | diff "$scratch/board.before" - >&2 || fail "refusal ($words) touched the board"
  [ -e "$scratch/root/files.2" ] && fail "refusal ($words) wrote files.2"
done <<'EOF'
gus colour nosuch|no such area: nosuch
nosuch gus|no such area: nosuch
gus gus/GUS.ZIP colour|not a text list: gus/GUS.ZIP (it holds a NUL byte in its first 64 KB)
colour owl/late.nul|not a text list: owl/late.nul (it holds a NUL byte in its first 64 KB)
EOF
# `quill pcb *` in an area with a ZIP beside its list.
(cd "$board/gus" && QUILL_ROOT=$scratch/root "$quill" --backup pcb -- * </dev/null >"$scratch/glob.out" 2>"$scratch/glob.err")
status=$? last_run=glob
expect_status "quill pcb *" 2
[ "$(cat "$scratch/glob.err")" = "quill: not a text list: GUS.ZIP (it holds a NUL byte in its first 64 KB) - nothing was converted" ] ||
  fail "quill pcb *: $(said glob)"
snapshot "$board" | diff "$scratch/board.before" - >&2 || fail "quill pcb * touched the board"
printf 'gus\nmissing/FILES.BBS\n' >"$scratch/areas.txt"
run refused pcb --areas="$scratch/areas.txt"
expect_status "refusal in the areas file" 2
grep -qx 'quill: no such area: missing/FILES.BBS - nothing was converted' "$scratch/refused.err" || fail "refusal in the areas file: $(said refused)"
snapshot "$board" | diff "$scratch/board.before" - >&2 || fail "a refusal in the areas file touched the board"

# 5. A named directory with no list alone: the warning, exit 0, also with -q.
for quiet in "" -q; do
  run empty $quiet pcb none
  expect_status "no list ($quiet)" 0
  grep -qx 'quill: no list in none (no FILES.BBS in any spelling)' "$scratch/empty.err" || fail "no list ($quiet): $(said empty)"
done

# 6. --backup: NAME.BAK in the list's own case holds the list as it was;
# it is rewritten by the next run.
fresh_board
run backup -q --backup pcb gus big colour
expect_status "--backup" 0
same "$board/gus/FILES.BAK" "$gus" "--backup"
same "$board/big/files.bak" "$bbs" "--backup (lower case)"
[ -e "$board/big/FILES.BAK" ] && [ ! "$board/big/FILES.BAK" -ef "$board/big/files.bak" ] && fail "--backup wrote FILES.BAK beside files.bbs"
[ "$(ls "$board/big")" = "files.bak
files.bbs" ] || fail "--backup: the lower-case area holds: $(ls "$board/big")"
cp "$board/gus/FILES.BBS" "$scratch/gus.once"
run backup -q --backup pcb gus
same "$board/gus/FILES.BAK" "$scratch/gus.once" "--backup a second time"
# A list that is itself a NAME.BAK would be its own backup: that area
# fails before its list is touched, the others are converted.
for names in OLD.BAK:OLD.BAK old.bak:old.bak Old.Bak:Old.bak; do
  name=${names%:*} backup=${names#*:}
  fresh_board
  mv "$board/gus/FILES.BBS" "$board/gus/$name"
  run ownbak -q --backup pcb "gus/$name" colour
  expect_status "--backup of $name" 1
  same "$board/gus/$name" "$gus" "--backup of $name"
  [ "$(ls -A "$board/gus")" = "$name" ] || fail "--backup of $name left: $(ls -A "$board/gus")"
  differs "$board/colour/FILES.BBS" "$scratch/board.colour" "--backup of $name: the next area"
  grep -qxF "quill: Cannot write gus/$backup: it is the list itself (a list named .BAK has no backup) - the list is unchanged." "$scratch/ownbak.err" ||
    fail "--backup of $name: $(said ownbak)"
done

# 7. --stdout: the bytes a real run writes to the list, no file touched.
for list in gus/FILES.BBS owl/DIR10 colour; do
  for words in "pcb" "" "pcb --entries=name"; do
    fresh_board
    echo "files.2 before" >"$scratch/root/files.2"
    # shellcheck disable=SC2086
    run stdout --stdout $words "$list"
    expect_status "--stdout $words $list" 0
    snapshot "$board" | diff "$scratch/board.before" - >&2 || fail "--stdout $words $list touched the board"
    [ "$(cat "$scratch/root/files.2")" = "files.2 before" ] || fail "--stdout $words $list wrote files.2"
    # shellcheck disable=SC2086
    run real -q $words "$list"
    expect_status "$words $list" 0
    [ -d "$board/$list" ] && real=$board/$list/FILES.BBS || real=$board/$list
    same "$scratch/stdout.out" "$real" "--stdout $words $list against a real run"
  done
done
# The last of them was the colour area: the output is converted.
differs "$scratch/stdout.out" "$scratch/board.colour" "--stdout"
fresh_board
run stdout --stdout pcb gus colour
expect_status "--stdout over two areas" 2
[ -s "$scratch/stdout.out" ] && fail "--stdout over two areas wrote: $(head -c 200 "$scratch/stdout.out")"
snapshot "$board" | diff "$scratch/board.before" - >&2 || fail "--stdout over two areas touched the board"

# 8. -j 4 against -j 1 over areas of different sizes, the smallest named
# last (it ends first side by side): the same lists, the same lines in the
# order named, and files.2 is the last area's list.
jobs_board() {
  rm -rf "$board" "$scratch/root/files.2"
  local n=0
  areas=""
  for list in "$bbs" "$owl" "$data"/*.bbs "$amiga"; do
    n=$((n + 1))
    mkdir -p "$board/area$n"
    cp "$list" "$board/area$n/FILES.BBS"
    areas+="area$n "
  done
}
for jobs in 1 4; do
  jobs_board
  # shellcheck disable=SC2086
  run "jobs$jobs" -j "$jobs" --entries=name pcb $areas
  expect_status "-j $jobs" 0
  last=${areas% }
  last=${last##* }
  same "$scratch/root/files.2" "$board/$last/FILES.BBS" "-j $jobs: files.2"
  differs "$board/$last/FILES.BBS" "$amiga" "-j $jobs"
  cp -a "$board" "$scratch/jobs$jobs"
done
diff -r "$scratch/jobs1" "$scratch/jobs4" >&2 || fail "-j 4 made other lists than -j 1"
diff "$scratch/jobs1.out" "$scratch/jobs4.out" >&2 || fail "-j 4 printed other lines than -j 1"
[ "$(cut -d: -f1 "$scratch/jobs4.out" | tr '\n' ' ')" = "$areas" ] || fail "-j 4: the lines are not in the order named: $(cat "$scratch/jobs4.out")"

# 9. A real list in the name layout: the counter layout asked for finds no
# entry head in it (and says so, under -q too, with what auto finds);
# --entries=name and the default find every file.
fresh_board
cp "$owl" "$board/owl/FILES.BBS"
run counter -q --entries=counter pcb owl
expect_status "counter layout" 0
[ -s "$scratch/counter.out" ] && fail "counter layout -q printed: $(cat "$scratch/counter.out")"
[ "$(cat "$scratch/counter.err")" = 'quill: no entry head in owl/FILES.BBS in the counter layout ("[" in column 14, "]" in column 17): every line is marked as text; --entries=auto takes the column1 layout and finds 104 entries' ] ||
  fail "the no-entry warning under -q: $(said counter)"
separators() { grep -c $'^\e\\[' "$1"; }
[ "$(separators "$board/owl/FILES.BBS")" = 0 ] || fail "the counter layout wrote separators in night_owl"
# Every line starting with a file name is an entry head in night_owl.
heads=$(grep -caE '^[A-Z0-9_-]+\.[A-Z0-9]{1,3} ' "$owl")
for layout in name auto; do
  cp "$owl" "$board/owl/FILES.BBS"
  run "$layout" -v --entries=$layout pcb owl
  expect_status "--entries=$layout" 0
  shown=$layout
  [ "$layout" = auto ] && shown=column1
  grep -qx "owl: converted in the $shown layout: 667 lines, $heads entries, $heads separators, $((667 - heads)) continuation lines, 0 colour codes" "$scratch/$layout.out" ||
    fail "--entries=$layout: expected $heads entries: $(tail -1 "$scratch/$layout.out")"
  [ "$(separators "$board/owl/FILES.BBS")" = "$heads" ] || fail "--entries=$layout: $(separators "$board/owl/FILES.BBS") separators, not $heads"
  [ -s "$scratch/$layout.err" ] && fail "--entries=$layout warned: $(cat "$scratch/$layout.err")"
done
cp "$owl" "$board/owl/FILES.BBS"
run name -q --entries=name pcb owl

# 10. Converted in the name layout, run again in the counter layout: refused,
# exit 1, the list unchanged, the message naming the layout auto takes;
# the name layout it was made in, and the default, convert it again to
# the same bytes.
cp "$board/owl/FILES.BBS" "$scratch/owl.name"
for quiet in "" -q; do
  run other $quiet --entries=counter pcb owl
  expect_status "other layout ($quiet)" 1
  same "$board/owl/FILES.BBS" "$scratch/owl.name" "other layout ($quiet)"
  grep -qxF 'quill: Cannot convert owl/FILES.BBS: it has separator lines but no entry head in the counter layout: it was converted in another one (--entries=auto takes the column1 layout) - the list is unchanged.' "$scratch/other.err" ||
    fail "other layout ($quiet): $(said other)"
done
run other --stdout --entries=counter pcb owl
expect_status "other layout (--stdout)" 1
[ -s "$scratch/other.out" ] && fail "other layout (--stdout) wrote: $(head -c 200 "$scratch/other.out")"
grep -qF 'it was converted in another one (--entries=auto takes the column1 layout)' "$scratch/other.err" || fail "other layout (--stdout): $(said other)"
same "$board/owl/FILES.BBS" "$scratch/owl.name" "other layout (--stdout)"
for words in "--entries=name pcb" "pcb"; do
  # shellcheck disable=SC2086
  run again -q $words owl
  expect_status "again ($words)" 0
  same "$board/owl/FILES.BBS" "$scratch/owl.name" "again ($words)"
done
# 11. quill strip: the way back, as safe as a conversion (--backup, the
# list replaced whole): a list in the DOS layout (descriptions indented by
# 34 blanks) and one spoiled by the counter layout come back as they were
# (the spoiled one without its closing Ctrl-Z, as every run drops it);
# --stdout shows the same bytes and touches nothing.
fresh_board
cp "$owl" "$board/owl/FILES.BBS"
run marks -q pcb big
run spoil -q --entries=counter owl
cp "$board/big/files.bbs" "$scratch/big.marked"
run strip -v --backup strip big owl
expect_status "strip" 0
same "$board/big/files.bbs" "$bbs" "strip of a DOS-layout list"
same "$board/big/files.bak" "$scratch/big.marked" "strip --backup"
head -c -1 "$owl" | cmp -s - "$board/owl/FILES.BBS" || fail "strip of a spoiled list: it differs from night_owl"
grep -qx 'big: stripped in the column1 layout: 1,501 lines, 255 separators, 0 text marks, 991 continuation marks, 0 entry marks taken out' "$scratch/strip.out" ||
  fail "strip -v: $(said strip)"
cp "$scratch/big.marked" "$board/big/files.bbs"
snapshot "$board" >"$scratch/board.before"
run stripout --stdout strip big
expect_status "strip --stdout" 0
same "$scratch/stripout.out" "$bbs" "strip --stdout"
snapshot "$board" | diff "$scratch/board.before" - >&2 || fail "strip --stdout touched the board"
echo "board runs: ok"
