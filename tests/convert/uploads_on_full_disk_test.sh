#!/usr/bin/env bash
# Lines uploaded during a run that can no longer be added to the new list
# (the disk filled up meanwhile) are not lost: the old list, with them at
# its end, is kept beside the list under a name the run prints, and the run
# ends with 1. A small tmpfs is the full disk, so only root can try it.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
source "$2/tests/driver/common.sh"

[ "$(id -u)" = 0 ] || { echo "needs root to mount a small file system: skipped"; exit 77; }
command -v strace >/dev/null || { echo "no strace: skipped"; exit 77; }
disk=$scratch/disk
mkdir -p "$disk" "$scratch/root"
mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null || { echo "cannot mount a tmpfs here: skipped"; exit 77; }
trap 'umount "$disk" 2>/dev/null; rm -rf "$scratch"' EXIT
: >"$scratch/root/quill.cfg"

{
  printf 'My BBS\r\n'
  for n in $(seq 1 200); do printf 'FILE%04d.ZIP [01]  A file\r\n' "$n"; done
} >"$disk/FILES.BBS"
cp "$disk/FILES.BBS" "$scratch/before"
# (LeakSanitizer cannot work under ptrace: a sanitizer build leaves it off here.)
QUILL_ROOT=$scratch/root ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=renameat2 -e inject=renameat2:delay_enter=700000 \
  "$quill" -q "$disk" </dev/null >/dev/null 2>"$scratch/err" &
runner=$!
for wait in $(seq 1 300); do
  [ -n "$(find "$disk" -name '.FILES.BBS.quill-*' -size +0 2>/dev/null)" ] && break
  sleep 0.01
done
sleep 0.1
# The uploads, then the rest of the disk filled.
for n in $(seq 1 300); do printf 'UP%06d.ZIP [00]  Uploaded\r\n' "$n"; done >>"$disk/FILES.BBS"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
wait "$runner"
status=$?
err=$(cat "$scratch/err")
[ "$status" = 1 ] || fail "exit code $status ($err)"
[ "$err" = "quill: The lines uploaded during the run could not be added to $disk/FILES.BBS; the list as it was, with them at its end, is kept in $disk/FILES.BBS.uploads: No space left on device" ] ||
  fail "standard error: $err"
[ "$(grep -ac 'UP[0-9]\{6\}' "$disk/FILES.BBS.uploads")" = 300 ] || fail "the kept file lacks uploads"
head -c "$(stat -c %s "$scratch/before")" "$disk/FILES.BBS.uploads" | cmp -s - "$scratch/before" ||
  fail "the kept file does not begin with the list as it was"
grep -aq 'FILE0200.ZIP' "$disk/FILES.BBS" || fail "the list is not the new one"
echo "ok"
