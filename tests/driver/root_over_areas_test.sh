#!/usr/bin/env bash
# Root's nightly job over areas another user can write (here the user
# nobody, whose steps run through setpriv): each way of making root write,
# copy or show what it must not is tried and must come to nothing. A link
# in a directory part of the path (named as a list, as an area, in an areas
# file), a directory swapped for such a link while runs go, a link renamed
# over the list right after the run's rename, the viewer and --stdout over
# a planted link and over a hard-linked root-only file; and files.2 and the
# backup of a list only its owner may read. Only root can act as another
# user, so everyone else skips.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
source "$2/tests/driver/common.sh"
source_dir=$2

[ "$(id -u)" = 0 ] || { echo "needs root to act as the user nobody: skipped"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "no user nobody: skipped"; exit 77; }
command -v setpriv >/dev/null || { echo "no setpriv (util-linux): skipped"; exit 77; }
python=/usr/bin/python3
[ -x "$python" ] || { echo "no $python for the attacker's steps: skipped"; exit 77; }
attacker=$source_dir/tests/driver/attacker.py

nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
as_nobody() { "${nobody[@]}" "$@"; }
chmod 755 "$scratch"
# The attacker's steps run as nobody, who may not reach the source tree (a
# clone in a private folder): a copy of them in the scratch folder.
cp "$attacker" "$scratch/attacker.py"
chmod 644 "$scratch/attacker.py"
attacker=$scratch/attacker.py
board=$scratch/board      # nobody's
vault=$scratch/vault      # root's: a list and a file only root may read
quill_root=$scratch/quill # root's settings and files.2
printf 'ROOT.ZIP     [01]  Root only\r\n' >"$scratch/vault.list"
printf 'root:x:0:0:secret\n' >"$scratch/secret"
printf 'Header\r\nFILE1.ZIP    [01]  First\r\n' >"$scratch/list"

fresh() {
  rm -rf "$board" "$vault" "$quill_root"
  mkdir -p "$board/good" "$vault" "$quill_root"
  cp "$scratch/list" "$board/good/FILES.BBS"
  chown -R nobody "$board"
  cp "$scratch/vault.list" "$vault/FILES.BBS"
  cp "$scratch/secret" "$vault/secret"
  chmod 600 "$vault/FILES.BBS" "$vault/secret"
  cp "$source_dir/examples/quill.cfg" "$quill_root/quill.cfg"
}

run() {  # arguments of quill; sets status, err; standard output in $scratch/out
  QUILL_ROOT=$quill_root timeout 20 "$quill" "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  err=$(cat "$scratch/err")
}

vault_untouched() {  # what
  cmp -s "$vault/FILES.BBS" "$scratch/vault.list" || fail "$1: root's list changed"
  cmp -s "$vault/secret" "$scratch/secret" || fail "$1: root's file changed"
  [ "$(ls -A "$vault")" = "FILES.BBS
secret" ] || fail "$1: written into root's directory: $(ls -A "$vault")"
  ! grep -q 'secret\|ROOT.ZIP' "$quill_root/files.2" 2>/dev/null || fail "$1: files.2 holds root's bytes"
  ! grep -q 'secret\|ROOT.ZIP' "$scratch/out" || fail "$1: root's bytes on standard output"
}

refused() {  # what, link path
  [ "$status" = 1 ] || fail "$1: exit code $status ($err)"
  grep -qF "$2: Link owned by another user, nobody (uid $(id -u nobody)), not followed" <<<"$err" ||
    fail "$1: standard error: $err"
  vault_untouched "$1"
}

# 1. A link of nobody's in the directory part: named as a list, as an area,
# and from an areas file (the other area is converted all the same).
fresh
as_nobody ln -s "$vault" "$board/sub"
run -q --backup "$board/sub/FILES.BBS"
refused "a list named through a directory link" "$board/sub"
run -q --backup pcb "$board/sub"
refused "an area named through a directory link" "$board/sub"
QUILL_ROOT=$quill_root timeout 20 "$quill" -q --backup --areas=- >"$scratch/out" 2>"$scratch/err" <<<"$board/good/FILES.BBS
$board/sub/FILES.BBS"
status=$? err=$(cat "$scratch/err")
refused "--areas=- with a directory link" "$board/sub"
cmp -s "$board/good/FILES.BBS" "$scratch/list" && fail "--areas=-: the other area was not converted"

# 2. The directory swapped with a link to root's, in one step, again and
# again while runs go: no run ever reaches root's directory.
fresh
as_nobody mkdir "$board/sub"
as_nobody cp "$scratch/list" "$board/sub/FILES.BBS"
as_nobody ln -s "$vault" "$board/other"
"${nobody[@]}" "$python" "$attacker" swap "$board/sub" "$board/other" 5 >"$scratch/swaps" &
swapper=$!
runs=0
while kill -0 "$swapper" 2>/dev/null; do
  run -q --backup "$board/sub/FILES.BBS"
  runs=$((runs + 1))
done
wait "$swapper"
echo "swapped $(cat "$scratch/swaps") times during $runs runs"
[ "$(cat "$scratch/swaps")" -gt 100 ] || fail "the swapper hardly ran: $(cat "$scratch/swaps") swaps"
[ "$runs" -gt 20 ] || fail "only $runs runs during the swaps"
vault_untouched "the directory swapped during runs"

# 3. A link to root's file renamed over the list right after the run's
# rename (an inotify watcher): files.2 is made from the new list itself.
fresh
as_nobody ln -s "$vault/secret" "$board/good/.planted"
"${nobody[@]}" "$python" "$attacker" watch "$board/good" FILES.BBS "$board/good/.planted" 15 >"$scratch/plants" &
watcher=$!
sleep 0.3
planted=0
for round in $(seq 1 40); do
  rm -f "$board/good/FILES.BBS"
  as_nobody cp "$scratch/list" "$board/good/FILES.BBS"
  run -q "$board/good/FILES.BBS"
  [ -L "$board/good/FILES.BBS" ] && planted=$((planted + 1))
  vault_untouched "a link renamed over the list after the rename (round $round)"
done
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
echo "the watcher put its link in place after $planted of 40 runs"
[ "$planted" -gt 0 ] || fail "the watcher never got its link in"

# 4. The viewer, --stdout and --preview over a planted link and over a
# root-only file hard-linked into the area: refused, nothing shown.
for kind in link hardlink; do
  fresh
  if [ $kind = link ]; then
    as_nobody ln -s "$vault/secret" "$board/good/FILES.BBS.new"
  else
    ln "$vault/secret" "$board/good/FILES.BBS.new"  # as nobody can where fs.protected_hardlinks is 0
  fi
  mv -f "$board/good/FILES.BBS.new" "$board/good/FILES.BBS"
  for words in "view" "view --html" "view pcb --preview" "pcb --stdout" "-q"; do
    for where in "the area named" "in the area"; do
      if [ "$where" = "in the area" ]; then
        # shellcheck disable=SC2086
        pushd "$board/good" >/dev/null && run $words && popd >/dev/null
      else
        # shellcheck disable=SC2086
        run $words "$board/good/FILES.BBS"
      fi
      [ "$status" = 1 ] || fail "$kind, quill $words, $where: exit code $status ($err)"
      vault_untouched "$kind, quill $words, $where"
    done
  done
  [ "$kind" = hardlink ] && { grep -q 'hard links' <<<"$err" || fail "hard link: standard error: $err"; }
done

# A list with two names whose owner owns the directory is converted, with
# today's warning.
fresh
as_nobody ln "$board/good/FILES.BBS" "$board/good/SECOND.BBS"
run -q "$board/good"
[ "$status" = 0 ] || fail "the owner's hard-linked list: exit code $status ($err)"
grep -q 'has other names (hard links)' <<<"$err" || fail "the owner's hard-linked list: standard error: $err"

# 5. A list only its owner may read: files.2 is root's and no more readable
# than the list, the backup is the owner's with the list's bits; a list
# that others may read after it makes files.2 anew.
fresh
chmod 600 "$board/good/FILES.BBS"
run -q --backup "$board/good"
[ "$status" = 0 ] || fail "a 0600 list: exit code $status ($err)"
[ "$(stat -c '%U %a' "$quill_root/files.2")" = "root 600" ] ||
  fail "a 0600 list: files.2 is $(stat -c '%U %a' "$quill_root/files.2")"
[ "$(stat -c '%U %a' "$board/good/FILES.BAK")" = "nobody 600" ] ||
  fail "a 0600 list: FILES.BAK is $(stat -c '%U %a' "$board/good/FILES.BAK")"
[ "$(stat -c '%U %a' "$board/good/FILES.BBS")" = "nobody 600" ] ||
  fail "a 0600 list: the list is $(stat -c '%U %a' "$board/good/FILES.BBS")"
cmp -s "$board/good/FILES.BBS" "$quill_root/files.2" || fail "a 0600 list: files.2 is not the new list"
before=$(stat -c %i "$quill_root/files.2")
chmod 644 "$board/good/FILES.BBS"
run -q "$board/good"
[ "$(stat -c '%U %a' "$quill_root/files.2")" = "root 644" ] ||
  fail "a 0644 list after it: files.2 is $(stat -c '%U %a' "$quill_root/files.2")"
[ "$(stat -c %i "$quill_root/files.2")" != "$before" ] || fail "files.2 kept its inode when its mode changed"
echo "ok"
