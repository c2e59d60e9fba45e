#!/usr/bin/env bash
# On a file system that clones (btrfs), files.2 is a clone of the new list:
# the same bytes, sharing its blocks, none copied; also where the old
# files.2 is longer than the new list, which a clone cannot end inside.
# Only root can mount one, and only with mkfs.btrfs and filefrag at hand.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
source "$2/tests/driver/common.sh"

[ "$(id -u)" = 0 ] || { echo "needs root to mount a file system: skipped"; exit 77; }
for tool in mkfs.btrfs filefrag; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
disk=$scratch/disk
mkdir -p "$disk"
truncate -s 200M "$scratch/image"
mkfs.btrfs -q "$scratch/image" >/dev/null 2>&1 || { echo "cannot make a btrfs image: skipped"; exit 77; }
mount -o loop "$scratch/image" "$disk" 2>/dev/null || { echo "cannot mount a btrfs image here: skipped"; exit 77; }
trap 'umount "$disk" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$disk/area" "$disk/root"
: >"$disk/root/quill.cfg"

list() {  # entries
  for n in $(seq 1 "$1"); do printf 'FILE%04d.ZIP [01] A file\r\n                                  more of it\r\n' "$n"; done
}
for entries in 4000 300; do
  list "$entries" >"$disk/area/FILES.BBS"
  QUILL_ROOT=$disk/root "$quill" -q "$disk/area" </dev/null >/dev/null 2>"$scratch/err" || fail "run over $entries entries: $(cat "$scratch/err")"
  cmp -s "$disk/area/FILES.BBS" "$disk/root/files.2" || fail "files.2 is not the list ($entries entries)"
  grep -q . "$disk/root/files.2" || fail "files.2 is empty"
  filefrag -v "$disk/root/files.2" | grep -q shared || fail "files.2 shares no block with the list ($entries entries)"
done
# The kernel's copy may clone on its own: the clone is asked for by name.
if command -v strace >/dev/null; then
  list 500 >"$disk/area/FILES.BBS"
  QUILL_ROOT=$disk/root ASAN_OPTIONS=detect_leaks=0 strace -f -o "$scratch/trace" -e trace=ioctl \
    "$quill" -q "$disk/area" </dev/null >/dev/null 2>&1 || fail "run under strace"
  grep -q 'FICLONE.* = 0$' "$scratch/trace" || fail "no clone asked for: $(grep -v ENOTTY "$scratch/trace" | head -5)"
  cmp -s "$disk/area/FILES.BBS" "$disk/root/files.2" || fail "files.2 is not the list (under strace)"
fi
echo "files.2 cloned"
