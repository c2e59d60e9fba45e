#!/usr/bin/env bash
# Areas last changed after 2038 (a clock set ahead, a restored backup): an
# area directory, a list named as an area and a list in the current
# directory dated 2040 are converted like any other. On 32-bit Arm this is
# where 32-bit times would fail ("no such area").
# Arguments: the quill binary, the source directory.
set -u
quill=$1
source "$2/tests/driver/common.sh"

mkdir -p "$scratch/area" "$scratch/root"
printf 'FILE1.ZIP    [01]  First\r\n' >"$scratch/list"
cp "$scratch/list" "$scratch/area/FILES.BBS"
cp "$scratch/list" "$scratch/DIR10"
touch -d 2040-01-01 "$scratch/area/FILES.BBS" "$scratch/area" "$scratch/DIR10" "$scratch/root"
[ "$(date -r "$scratch/area" +%Y)" = 2040 ] || { echo "this file system keeps no date past 2038: skipped"; exit 77; }
: >"$scratch/root/quill.cfg"

for area in "$scratch/area" "$scratch/DIR10"; do
  QUILL_ROOT=$scratch/root "$quill" -q pcb "$area" </dev/null >/dev/null 2>"$scratch/err"
  status=$?
  [ "$status" = 0 ] || fail "quill pcb $area: exit code $status ($(cat "$scratch/err"))"
done
(cd "$scratch/area" && touch -d 2040-01-01 FILES.BBS . && QUILL_ROOT=$scratch/root "$quill" -q </dev/null >/dev/null 2>"$scratch/err")
status=$?
[ "$status" = 0 ] || fail "quill in the area: exit code $status ($(cat "$scratch/err"))"
cmp -s "$scratch/area/FILES.BBS" "$scratch/list" && fail "the area's list was not converted"
cmp -s "$scratch/DIR10" "$scratch/list" && fail "DIR10 was not converted"
QUILL_ROOT=$scratch/root "$quill" view "$scratch/DIR10" </dev/null >/dev/null 2>"$scratch/err" ||
  fail "quill view of a list dated 2040: $(cat "$scratch/err")"
echo "ok"
