#!/usr/bin/env bash
# -q on a real (pseudo-)terminal and without one: nothing reaches the
# terminal, a finished run and a missing list print nothing, a failure
# prints its one line on standard error, and the exit codes and the list
# are exactly those of the same run without -q.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/support/pty_lib.sh"
source "$SOURCE_DIR/tests/driver/common.sh"

# A run of quill in DIR with QUILL_ROOT=ROOT on a pseudo-terminal; the
# terminal's bytes in $scratch/NAME.tty, standard error in $scratch/NAME.err.
on_tty() {
  local name=$1 dir=$2 root=$3
  shift 3
  (cd "$dir" && QUILL_ROOT=$root TERM=xterm-256color \
    pty_run "$scratch/$name.tty" --stderr "$scratch/$name.err" --timeout 60 -- "$quill" "$@")
}
empty() { [ ! -s "$scratch/$1" ] || fail "$1 is not empty: $(head -c 300 "$scratch/$1" | od -c | head -5)"; }

mkdir -p "$scratch/root"
cp "$SOURCE_DIR/examples/quill.cfg" "$scratch/root/quill.cfg"
for words in "-q pcb" "pcb -q" "--quiet" "-q"; do
  mkdir -p "$scratch/quiet" "$scratch/loud"
  for dir in quiet loud; do cp "$SOURCE_DIR/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs" "$scratch/$dir/FILES.BBS"; done
  loud_words=$(tr ' ' '\n' <<<"$words" | grep -vxE -- '-q|--quiet' | tr '\n' ' ')
  # shellcheck disable=SC2086
  on_tty quiet "$scratch/quiet" "$scratch/root" $words
  status=$?
  [ "$status" = 0 ] || fail "quill $words: exit code $status"
  empty quiet.tty
  empty quiet.err
  # shellcheck disable=SC2086
  (cd "$scratch/loud" && QUILL_ROOT=$scratch/root "$quill" $loud_words >/dev/null 2>&1) || fail "quill $loud_words failed"
  cmp -s "$scratch/quiet/FILES.BBS" "$scratch/loud/FILES.BBS" || fail "quill $words made another list than quill $loud_words"
  cmp -s "$scratch/quiet/FILES.BBS" "$SOURCE_DIR/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs" &&
    fail "quill $words left the list as it was"
  rm -rf "$scratch/quiet" "$scratch/loud"
done

# Without a terminal too: nothing on standard output.
mkdir -p "$scratch/piped"
cp "$SOURCE_DIR/examples/FILES.BBS" "$scratch/piped/FILES.BBS"
out=$(cd "$scratch/piped" && QUILL_ROOT=$scratch/root "$quill" pcb -q 2>&1 </dev/null)
status=$?
[ "$status" = 0 ] && [ -z "$out" ] || fail "quill pcb -q | cat: exit code $status, printed: $out"

# No list: nothing on the terminal, exit code 0 as without -q, and the one
# line that says so (no screen does); a missing settings file is not worth
# a word where nothing is converted.
mkdir -p "$scratch/none" "$scratch/noroot"
on_tty none "$scratch/none" "$scratch/noroot" -q
status=$?
[ "$status" = 0 ] || fail "quill -q without a list: exit code $status"
empty none.tty
[ "$(cat "$scratch/none.err")" = "quill: no list in . (no FILES.BBS in any spelling)" ] ||
  fail "quill -q without a list said: $(cat "$scratch/none.err")"

# A failure (the working file cannot be created: a directory has its
# name): exit code 1 both ways, one line on standard error, nothing on the
# terminal, the list unchanged.
mkdir -p "$scratch/failing" "$scratch/blocked/files.2"
cp "$SOURCE_DIR/examples/quill.cfg" "$scratch/blocked/quill.cfg"
cp "$SOURCE_DIR/examples/FILES.BBS" "$scratch/failing/FILES.BBS"
(cd "$scratch/failing" && QUILL_ROOT=$scratch/blocked "$quill" </dev/null >/dev/null 2>&1)
loud_status=$?
on_tty failing "$scratch/failing" "$scratch/blocked" -q
status=$?
[ "$status" = 1 ] && [ "$loud_status" = 1 ] || fail "failing run: exit code $status with -q, $loud_status without"
empty failing.tty
[ "$(wc -l <"$scratch/failing.err")" = 1 ] && grep -q '^quill: Cannot create .*files\.2.* the list is unchanged\.$' "$scratch/failing.err" ||
  fail "failing run's standard error: $(cat "$scratch/failing.err")"
cmp -s "$scratch/failing/FILES.BBS" "$SOURCE_DIR/examples/FILES.BBS" || fail "the failing run changed the list"

# Warnings are said under -q too, one line each: no settings file (the run
# goes on with blank separators), and a QUILL_ROOT that is no directory
# (nothing starts, exit code 1).
mkdir -p "$scratch/unset" "$scratch/emptyroot"
cp "$SOURCE_DIR/examples/FILES.BBS" "$scratch/unset/FILES.BBS"
on_tty unset "$scratch/unset" "$scratch/emptyroot" -q pcb
status=$?
[ "$status" = 0 ] || fail "quill -q pcb without settings: exit code $status"
empty unset.tty
[ "$(cat "$scratch/unset.err")" = "quill: no settings file at $scratch/emptyroot/quill.cfg, so the separators are blank lines (quill /s sets them)" ] ||
  fail "no settings file: standard error: $(cat "$scratch/unset.err")"
cmp -s "$scratch/unset/FILES.BBS" "$SOURCE_DIR/examples/FILES.BBS" && fail "quill -q pcb without settings converted nothing"
cp "$SOURCE_DIR/examples/FILES.BBS" "$scratch/unset/FILES.BBS"
for words in "-q pcb" "view --preview" "/s"; do
  # shellcheck disable=SC2086
  on_tty noroot "$scratch/unset" "$scratch/no-such-root" $words
  status=$?
  [ "$status" = 1 ] || fail "quill $words with QUILL_ROOT naming nothing: exit code $status"
  grep -qx "quill: QUILL_ROOT names no directory: $scratch/no-such-root (it stands for the drive that holds quill.cfg and files.2)" "$scratch/noroot.err" ||
    fail "quill $words with QUILL_ROOT naming nothing: standard error: $(cat "$scratch/noroot.err")"
done
cmp -s "$scratch/unset/FILES.BBS" "$SOURCE_DIR/examples/FILES.BBS" || fail "a run with QUILL_ROOT naming nothing changed the list"

# A list with another name (a hard link): converted under its own name,
# the other name keeps the old list, and the run says so.
mkdir -p "$scratch/linked"
cp "$SOURCE_DIR/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs" "$scratch/linked/FILES.BBS"
chmod u+w "$scratch/linked/FILES.BBS"
ln "$scratch/linked/FILES.BBS" "$scratch/linked/ALL.BBS"
(cd "$scratch/linked" && QUILL_ROOT=$scratch/root "$quill" -q </dev/null >/dev/null 2>"$scratch/linked.err")
status=$?
[ "$status" = 0 ] || fail "hard-linked list: exit code $status"
[ "$(cat "$scratch/linked.err")" = "quill: FILES.BBS has other names (hard links): they keep the old list." ] ||
  fail "hard-linked list: standard error: $(cat "$scratch/linked.err")"
cmp -s "$scratch/linked/ALL.BBS" "$SOURCE_DIR/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs" ||
  fail "the other name of a hard-linked list changed"
cmp -s "$scratch/linked/FILES.BBS" "$scratch/linked/ALL.BBS" && fail "the hard-linked list was not converted"

# The setup cannot be quiet.
on_tty setup "$scratch/none" "$scratch/root" /s -q
status=$?
[ "$status" = 1 ] || fail "quill /s -q: exit code $status"
empty setup.tty
grep -qx 'quill: the setup cannot run quietly (-q)' "$scratch/setup.err" || fail "quill /s -q said: $(cat "$scratch/setup.err")"
echo "quiet runs: ok"
