#!/usr/bin/env bash
# The real binary over a large list: killed at random moments (SIGKILL and
# SIGTERM) the list is always the old bytes or the new ones; two runs at
# once each end with their own correct list; without a terminal a run
# exits 0 and prints its final screen as text.
set -u
quill=$1
[ -x "$quill" ] || { echo "no binary at $quill: skipped"; exit 77; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")  # the tests change directory
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILL_ROOT="$work/root"
mkdir -p "$QUILL_ROOT"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# About 6 MB: entry heads, continuation lines, headings, colour codes.
python3 - "$work/old" <<'PY'
import sys
with open(sys.argv[1], "wb") as out:
    for area in range(2000):
        out.write(b"\xda" + b"\xc4" * 40 + b"\r\n@X0EArea %d\r\n" % area)
        for entry in range(20):
            out.write(b"FILE%04d.ZIP [%02d]  description of the file @X0C%d\r\n" % (entry, entry, area))
            out.write(b" " * 34 + b"more description\r\n")
PY

area_with() {  # a fresh area directory holding the old list
  local dir=$work/$1
  rm -rf "$dir" && mkdir -p "$dir" && cp "$work/old" "$dir/FILES.BBS"
  echo "$dir"
}

for mode in plain pcb; do
  arg=""; [ $mode = pcb ] && arg=pcb
  dir=$(area_with clean)
  (cd "$dir" && "$quill" $arg </dev/null >"$work/out.txt" 2>&1)
  rc=$?
  [ $rc -eq 0 ] || fail "clean $mode run exit $rc"
  cp "$dir/FILES.BBS" "$work/new-$mode"
  cmp -s "$dir/FILES.BBS" "$QUILL_ROOT/files.2" || fail "$mode: files.2 differs from the final list"
  grep -q "DoNe." "$work/out.txt" || fail "$mode: no DoNe. in the printed screen"
  cmp -s "$work/old" "$work/new-$mode" && fail "$mode: the list did not change"
done

check_old_or_new() {  # dir what
  local list=$1/FILES.BBS
  if ! cmp -s "$list" "$work/old" && ! cmp -s "$list" "$work/new-$3"; then fail "$2: FILES.BBS is neither the old nor the new list"; fi
}

# Starts a run in a fresh area and sends it the signal at a random moment
# within its first tenth of a second; the area is in $dir afterwards.
signal_a_run() {  # signal [pcb]
  dir=$(area_with "$1")
  (cd "$dir" && exec "$quill" ${2:-} </dev/null >/dev/null 2>&1) &
  local pid=$!
  sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
  kill -"$1" $pid 2>/dev/null
  wait $pid 2>/dev/null
}

for round in $(seq 1 12); do
  for mode in plain pcb; do
    arg=""; [ $mode = pcb ] && arg=pcb
    signal_a_run KILL $arg
    check_old_or_new "$dir" "SIGKILL round $round $mode" $mode

    signal_a_run TERM $arg
    check_old_or_new "$dir" "SIGTERM round $round $mode" $mode
    leftovers=$(find "$dir" -mindepth 1 ! -name FILES.BBS | wc -l)
    [ "$leftovers" -eq 0 ] || fail "SIGTERM round $round $mode: temporary files left: $(ls -A "$dir")"
  done
done

# Waits until a run has made its temporary file beside the list.
wait_for_temporary() {  # dir
  for _ in $(seq 400); do
    compgen -G "$1/.FILES.BBS.quill-*" >/dev/null && return 0
    sleep 0.005
  done
  return 1
}

# A run killed while it writes leaves its temporary file; the next run over
# the area removes it. A run that is stopped while it writes (so it is
# alive, holding its file and the list's lock) keeps both: a second run
# over the same area, even with its own working file, waits for it and
# says so on stderr, and both end as two runs in a row would.
dir=$(area_with leftover)
(cd "$dir" && exec "$quill" pcb </dev/null >/dev/null 2>&1) & pid=$!
wait_for_temporary "$dir" || fail "no temporary file seen"
kill -KILL $pid; wait $pid 2>/dev/null
compgen -G "$dir/.FILES.BBS.quill-*" >/dev/null || fail "the killed run left no temporary file to test with"
(cd "$dir" && "$quill" </dev/null >/dev/null 2>&1) || fail "run after the kill failed"
[ "$(ls -A "$dir")" = FILES.BBS ] || fail "the killed run's temporary file is still there: $(ls -A "$dir")"

# Stopped outside the moment it holds the directory's lock to make its
# temporary file (the second run would wait for that lock until the first
# goes on; a slow machine or an emulator makes the moment long enough to hit).
stop_outside_directory_lock() {  # pid dir
  for _ in $(seq 100); do
    kill -STOP "$1"
    flock -n "$2" true && return 0
    kill -CONT "$1"
    sleep 0.01
  done
  return 1
}

dir=$(area_with live)
(cd "$dir" && exec "$quill" pcb </dev/null >/dev/null 2>&1) & pid=$!
wait_for_temporary "$dir" || fail "no temporary file of the live run seen"
stop_outside_directory_lock $pid "$dir" || fail "the live run never let go of the directory's lock"
live=$(compgen -G "$dir/.FILES.BBS.quill-*")
mkdir -p "$work/other-root"
(cd "$dir" && QUILL_ROOT="$work/other-root" exec "$quill" -q </dev/null >/dev/null 2>"$work/waiting.txt") & second=$!
for _ in $(seq 100); do
  grep -q "Another run is converting FILES.BBS: waiting for it" "$work/waiting.txt" && break
  sleep 0.05
done
grep -q "Another run is converting FILES.BBS: waiting for it (at most 600 s)" "$work/waiting.txt" ||
  fail "the second run did not say it waits: $(cat "$work/waiting.txt")"
kill -0 $second 2>/dev/null || fail "the second run did not wait for the stopped one"
[ -e "$live" ] || fail "the second run removed the live run's temporary file"
kill -CONT $pid
wait $pid || fail "the stopped run failed after it went on"
wait $second || fail "the waiting run failed"
[ "$(ls -A "$dir")" = FILES.BBS ] || fail "left beside the list after both runs: $(ls -A "$dir")"
(cd "$(area_with in-a-row)" && "$quill" pcb >/dev/null 2>&1 && "$quill" >/dev/null 2>&1 && cp FILES.BBS "$work/in-a-row.list")
cmp -s "$dir/FILES.BBS" "$work/in-a-row.list" || fail "the waiting run did not convert the stopped run's result"
cmp -s "$dir/FILES.BBS" "$work/other-root/files.2" || fail "the waiting run's files.2 is not its list"

# Two runs at once on one working file: in one area, and in two.
one=$(area_with together)
(cd "$one" && "$quill" </dev/null >/dev/null 2>&1) & first=$!
(cd "$one" && "$quill" </dev/null >/dev/null 2>&1) & second=$!
wait $first || fail "concurrent run 1 in one area failed"
wait $second || fail "concurrent run 2 in one area failed"
# The second run converts the first one's output again; a run over its own
# output gives what two runs in a row give.
(cd "$(area_with twice)" && "$quill" >/dev/null 2>&1 && "$quill" >/dev/null 2>&1 && cp FILES.BBS "$work/twice.list")
cmp -s "$one/FILES.BBS" "$work/twice.list" || fail "two runs at once in one area differ from two runs in a row"

a=$(area_with a)
b=$(mkdir -p "$work/b" && echo "$work/b")
printf 'Other list\r\nFILE.ZIP     [01]  other\r\n' >"$b/FILES.BBS"
(cd "$a" && "$quill" </dev/null >/dev/null 2>&1) & first=$!
(cd "$b" && "$quill" pcb </dev/null >/dev/null 2>&1) & second=$!
wait $first || fail "concurrent run in area a failed"
wait $second || fail "concurrent run in area b failed"
cmp -s "$a/FILES.BBS" "$work/new-plain" || fail "area a did not get its own list"
expected_b=$(printf '\010Other list\r\n\033[;1m\r\nFILE.ZIP     [01] \377 other\r\n' | od -An -c)
[ "$(od -An -c "$b/FILES.BBS")" = "$expected_b" ] || fail "area b did not get its own list"

# No terminal: stdout a pipe.
dir=$(area_with pipe)
output=$( (cd "$dir" && "$quill" </dev/null; echo "exit=$?") | cat)
echo "$output" | grep -qx "exit=0" || fail "run on a pipe did not exit 0"
echo "$output" | grep -q "MeTHoD : CoNVeRT & SePeRaToR" || fail "no conversion screen on a pipe"
echo "$output" | grep -q "DoNe." || fail "no DoNe. on a pipe"

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
