#!/usr/bin/env bash
# Files that are there but cannot be read, or are no files: an unreadable
# settings file stops the conversion and the setup (exit 1, the reason on
# the screen and on standard error, nothing written); an unreadable list is
# a failure, not "not found"; a FIFO at the settings path hangs no mode;
# leftover temporaries of killed runs go, a live one stays. Permission bits
# stop nobody but root, so as root the program runs as the user nobody,
# from a copy in the scratch directory: the build may be where nobody
# cannot go (a clone in a home directory of mode 0700).
# Arguments: the quill binary, the source directory.
set -u
quill=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$2/tests/support/tmux_lib.sh"
source "$2/tests/driver/common.sh"

chmod 755 "$scratch"  # the user nobody must reach what is below it
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv is missing: skipped"; exit 77; }
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
  give_away() { chown -R nobody:nogroup "$@"; }
  install -m 755 "$quill" "$scratch/quill"
  quill=$scratch/quill
  # An emulator's wrapper script (the arm builds) names the real program
  # where it was built, which the user may not reach (a 0700 home).
  if [ "$(head -c 2 "$quill")" = "#!" ] && ! as_user "$quill" --version >/dev/null 2>&1; then
    echo "the program is a wrapper that the user nobody cannot run from here: skipped"
    exit 77
  fi
else
  as_user() { "$@"; }
  give_away() { :; }
fi
export QUILL_ROOT=$scratch/root
settings=$2/examples/quill.cfg
printf 'Header\r\nFILE1.ZIP    [01]  First\r\n' >"$scratch/list.before"

fresh() {  # a new area and root, both the user's
  rm -rf "$scratch/area" "$QUILL_ROOT"
  mkdir "$scratch/area" "$QUILL_ROOT"
  cp "$scratch/list.before" "$scratch/area/FILES.BBS"
  cp "$settings" "$QUILL_ROOT/quill.cfg"  # a missing one is a warning of its own
  give_away "$scratch/area" "$QUILL_ROOT"
}

run() {  # quill's arguments; sets status, out, err
  out=$(cd "$scratch/area" && as_user timeout 10 "$quill" "$@" </dev/null 2>"$scratch/err")
  status=$?
  err=$(cat "$scratch/err")
}

expect_failure() {  # what, expected standard error line
  [ "$status" = 1 ] || fail "$1: exit code $status"
  [ "$err" = "quill: $2" ] || fail "$1: standard error: $err"
  cmp -s "$scratch/area/FILES.BBS" "$scratch/list.before" || fail "$1: the list changed"
  [ "$(ls -A "$scratch/area")" = FILES.BBS ] || fail "$1: left in the area: $(ls -A "$scratch/area")"
  # The screen says it too, between words where it wraps.
  grep -qF "$(cut -c1-40 <<<"$2")" <<<"$out" || fail "$1: the screen lacks the reason:"$'\n'"$out"
}

# Settings the user may not read.
fresh
printf 'x%.0s' {1..107} >"$QUILL_ROOT/quill.cfg"
chmod 000 "$QUILL_ROOT/quill.cfg"
chown root "$QUILL_ROOT/quill.cfg" 2>/dev/null
run
expect_failure "unreadable settings" "Cannot read the settings file $QUILL_ROOT/quill.cfg: Permission denied - the list is unchanged."
[ ! -e "$QUILL_ROOT/files.2" ] || fail "unreadable settings: the working file was made"

# A list the user may not read.
fresh
chmod 200 "$scratch/area/FILES.BBS"
run pcb
chmod 600 "$scratch/area/FILES.BBS"
expect_failure "unreadable list" "Cannot read FILES.BBS: Permission denied - the list is unchanged."

# The directory takes no new file: it is the one named.
fresh
chmod 555 "$scratch/area"
chown root "$scratch/area"
run
chmod 755 "$scratch/area"
expect_failure "read-only area" "Cannot create a file in $scratch/area: Permission denied - the list is unchanged."

# A FIFO where the settings should be: nothing waits on it.
fresh
rm "$QUILL_ROOT/quill.cfg"
mkfifo "$QUILL_ROOT/quill.cfg"
for word in --version '?' --help; do
  run "$word"
  [ "$status" = 0 ] || fail "FIFO settings: quill $word exit code $status ($err)"
done
run
expect_failure "FIFO settings" "Cannot read the settings file $QUILL_ROOT/quill.cfg: Not a regular file - the list is unchanged."

# A killed run's temporary goes; one that a live run holds locked stays.
fresh
leftover=$scratch/area/.FILES.BBS.quill-Ab3xY9
live=$scratch/area/.FILES.BBS.quill-Zz9kQ1
head -c 100000 /dev/zero >"$leftover"
head -c 100000 /dev/zero >"$live"
give_away "$leftover" "$live"
# The holder is the sleep itself, so the kill below ends the lock and
# leaves no process behind to keep the test's output open.
(
  exec 9<"$live"
  flock 9
  exec sleep 30
) &
holder=$!
for _ in $(seq 100); do flock -n "$live" true || break; sleep 0.05; done
run
kill "$holder" 2>/dev/null
[ "$status" = 0 ] || fail "leftovers: exit code $status ($err)"
[ ! -e "$leftover" ] || fail "the killed run's temporary is still there"
[ -e "$live" ] || fail "the live run's temporary was removed"
cmp -s "$scratch/area/FILES.BBS" "$scratch/list.before" && fail "leftovers: the list was not converted"

# The setup with settings it may not read: says so, ends with 1, and the
# file stays as it was.
fresh
printf 'y%.0s' {1..107} >"$QUILL_ROOT/quill.cfg"
chmod 000 "$QUILL_ROOT/quill.cfg"
cp -p "$QUILL_ROOT/quill.cfg" "$scratch/settings.before"
tmux_begin
if [ "$(id -u)" = 0 ]; then
  tmux_run "$scratch/area" env QUILL_ROOT="$QUILL_ROOT" setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$quill" /s
else
  tmux_run "$scratch/area" env QUILL_ROOT="$QUILL_ROOT" "$quill" /s
fi
tmux_wait_exit 10 || fail "the setup did not end"
[ "${TMUX_EXIT_CODE:-}" = 1 ] || fail "setup with unreadable settings: exit code ${TMUX_EXIT_CODE:-none}"
tmux_text | tr '\n' ' ' | tr -s ' ' | grep -qF "Cannot read the settings file $QUILL_ROOT/quill.cfg: Permission denied - the settings file is left as it is." ||
  fail "the setup does not say why"
cmp -s "$QUILL_ROOT/quill.cfg" "$scratch/settings.before" || fail "the setup touched the settings file"
[ "$(ls -A "$QUILL_ROOT")" = quill.cfg ] || fail "the setup left: $(ls -A "$QUILL_ROOT")"
echo "ok"
