#!/usr/bin/env bash
# No upload is lost to a run. An uploader opens the list, appends a line
# and closes it, every millisecond, while 300 runs go over the area one
# after another (without and with --backup): at the end every line it
# appended is in the list, once. And with the run's renames held back half
# a second (strace), a line appended meanwhile is in the list and the run
# ends with 0. The counts are of lines, never of time.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
source "$2/tests/driver/common.sh"
source_dir=$2
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || { echo "no python3 for the uploader: skipped"; exit 77; }
uploader=$source_dir/tests/driver/attacker.py

area=$scratch/area
mkdir -p "$scratch/root"
: >"$scratch/root/quill.cfg"
printf 'My BBS\r\nFILE1.ZIP    [01]  First\r\nFILE2.ZIP    [02]  Second\r\n' >"$scratch/list"

uploaded_lines() { grep -ao 'UP[0-9]\{6\}\.ZIP' "$area/FILES.BBS" | sort; }

for backup in "" "--backup"; do
  rm -rf "$area" "$scratch/stop"
  mkdir "$area"
  cp "$scratch/list" "$area/FILES.BBS"
  "$python" "$uploader" append "$area/FILES.BBS" "$scratch/stop" >"$scratch/appended" &
  appender=$!
  failed=0
  for run in $(seq 1 300); do
    # shellcheck disable=SC2086
    QUILL_ROOT=$scratch/root "$quill" -q $backup pcb "$area" </dev/null >/dev/null 2>>"$scratch/err" ||
      failed=$((failed + 1))
  done
  touch "$scratch/stop"
  wait "$appender"
  appended=$(cat "$scratch/appended")
  found=$(uploaded_lines | uniq | wc -l)
  twice=$(uploaded_lines | uniq -d | wc -l)
  echo "${backup:-plain}: $appended lines appended during 300 runs, $found in the list, $failed runs failed"
  [ "$failed" = 0 ] || fail "${backup:-plain}: $failed runs failed: $(sort "$scratch/err" | uniq -c | head -3)"
  [ "$appended" -gt 50 ] || fail "${backup:-plain}: the uploader appended only $appended lines"
  [ "$found" = "$appended" ] || fail "${backup:-plain}: $((appended - found)) of $appended uploaded lines lost"
  [ "$twice" = 0 ] || fail "${backup:-plain}: $twice uploaded lines are in the list twice"
  [ "$(ls -A "$area" | grep -v '^FILES\.BAK$')" = FILES.BBS ] || fail "${backup:-plain}: left in the area: $(ls -A "$area")"
done

# The renames held back: a line appended while the run waits at the swap.
if ! command -v strace >/dev/null; then
  echo "no strace: the held-back rename is not tried"
  echo "ok"
  exit 0
fi
for backup in "" "--backup"; do
  rm -rf "$area"
  mkdir "$area"
  cp "$scratch/list" "$area/FILES.BBS"
  # shellcheck disable=SC2086
  # (LeakSanitizer cannot work under ptrace: a sanitizer build leaves it off here.)
  QUILL_ROOT=$scratch/root ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:delay_enter=500000 "$quill" -q $backup "$area" </dev/null \
    >/dev/null 2>"$scratch/err" &
  runner=$!
  # Appended once the new list is written and waits for its rename.
  for wait in $(seq 1 200); do
    temporary=$(find "$area" -name '.FILES.BBS.quill-*' -size +0 2>/dev/null | head -1)
    [ -n "$temporary" ] && break
    sleep 0.01
  done
  [ -n "$temporary" ] || fail "${backup:-plain}: the new list never showed beside the old one"
  sleep 0.1
  printf 'HELDBACK.ZIP [00]  Appended while the rename waited\r\n' >>"$area/FILES.BBS"
  wait "$runner"
  status=$?
  [ "$status" = 0 ] || fail "held-back rename ${backup}: exit code $status ($(cat "$scratch/err"))"
  grep -aq 'HELDBACK.ZIP' "$area/FILES.BBS" || fail "held-back rename ${backup}: the line appended meanwhile is lost"
  count=$(grep -ac 'HELDBACK.ZIP' "$area/FILES.BBS")
  [ "$count" = 1 ] || fail "held-back rename ${backup}: the line is there $count times"
done
echo "ok"
