#!/usr/bin/env bash
# Links another user planted are not followed: run by root over an area or
# a root that the user nobody owns, a FILES.BBS or files.2 link of nobody's
# that points to a root-only file leaves that file alone (exit 1, the
# reason on standard error); a link of the file owner's own is followed. A
# list with no write bit is refused for root too. Only root can give files
# away, so everyone else skips.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
source "$2/tests/driver/common.sh"
source_dir=$2

[ "$(id -u)" = 0 ] || { echo "needs root: skipped"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "no user nobody: skipped"; exit 77; }

area=$scratch/area
root=$scratch/root
secret=$scratch/secret
printf 'Header\r\nFILE1.ZIP    [01]  First\r\n' >"$scratch/list.before"
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$scratch/secret.before"

fresh() {  # an area and a root that nobody owns, and a file only root may touch
  rm -rf "$area" "$root"
  mkdir "$area" "$root"
  cp "$source_dir/examples/quill.cfg" "$root/quill.cfg"  # a missing one is a warning of its own
  chown nobody "$area" "$root"
  cp "$scratch/secret.before" "$secret"
  chmod 600 "$secret"
}

run() {  # sets status, err
  (cd "$area" && QUILL_ROOT=$root timeout 10 "$quill" -q </dev/null >/dev/null 2>"$scratch/err")
  status=$?
  err=$(cat "$scratch/err")
}

expect_refusal() {  # what, expected standard error line
  [ "$status" = 1 ] || fail "$1: exit code $status"
  [ "$err" = "quill: $2" ] || fail "$1: standard error: $err"
  cmp -s "$secret" "$scratch/secret.before" || fail "$1: the root-only file changed"
}

# The list a link of nobody's to root's file.
fresh
ln -s "$secret" "$area/FILES.BBS"
chown -h nobody "$area/FILES.BBS"
run
expect_refusal "FILES.BBS link" "Cannot replace $area/FILES.BBS: Link owned by another user, nobody (uid $(id -u nobody)), not followed - the list is unchanged."
[ "$(ls -A "$area")" = FILES.BBS ] || fail "FILES.BBS link: left in the area: $(ls -A "$area")"

# The working file a link of nobody's to root's file, in nobody's root.
fresh
cp "$scratch/list.before" "$area/FILES.BBS"
ln -s "$secret" "$root/files.2"
chown -h nobody "$root/files.2"
run
expect_refusal "files.2 link" "Cannot create $root/files.2: Link owned by another user, nobody (uid $(id -u nobody)), not followed - the list is unchanged."
cmp -s "$area/FILES.BBS" "$scratch/list.before" || fail "files.2 link: the list changed"

# A link that belongs to the owner of the list it points to is theirs to make.
fresh
cp "$scratch/list.before" "$scratch/nobodys.bbs"
chown nobody "$scratch/nobodys.bbs"
ln -s "$scratch/nobodys.bbs" "$area/FILES.BBS"
chown -h nobody "$area/FILES.BBS"
run
[ "$status" = 0 ] || fail "the owner's link: exit code $status ($err)"
[ -L "$area/FILES.BBS" ] || fail "the owner's link: the link is gone"
cmp -s "$scratch/nobodys.bbs" "$scratch/list.before" && fail "the owner's link: the list was not converted"
[ "$(stat -c %U "$scratch/nobodys.bbs")" = nobody ] || fail "the owner's link: the list changed hands"

# No write bit: root is refused as everyone else is.
fresh
cp "$scratch/list.before" "$area/FILES.BBS"
chmod 444 "$area/FILES.BBS"
run
[ "$status" = 1 ] || fail "read-only list: exit code $status"
[ "$err" = "quill: Cannot replace $area/FILES.BBS: Permission denied - the list is unchanged." ] ||
  fail "read-only list: standard error: $err"
cmp -s "$area/FILES.BBS" "$scratch/list.before" || fail "read-only list: the list changed"
echo "ok"
