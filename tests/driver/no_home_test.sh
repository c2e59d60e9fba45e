#!/usr/bin/env bash
# No home directory at all (HOME unset, no passwd entry for the user) and no
# QUILL_ROOT: the settings and the working file have no place, so every mode
# that uses them stops (exit code 1, a line saying what to set) instead of
# putting them in the file area, where callers would see them.
# Arguments: the quill binary, the source directory.
set -u
source "$2/tests/driver/common.sh"
[ "$(id -u)" = 0 ] || { echo "needs root to run as a user with no passwd entry: skipped"; exit 77; }
command -v setpriv >/dev/null || { echo "setpriv is missing: skipped"; exit 77; }
uid=54321
while getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done

# The user must reach what it runs, wherever the clone is.
chmod 755 "$scratch"
cp "$1" "$scratch/quill"
# An emulator's wrapper script (the arm builds) names the real program
# where it was built, which that user may not reach (a 0700 home).
if [ "$(head -c 2 "$1")" = "#!" ] && ! setpriv --reuid="$uid" --regid="$uid" --clear-groups -- "$scratch/quill" --version >/dev/null 2>&1; then
  echo "the program is a wrapper that user $uid cannot run from here: skipped"
  exit 77
fi
mkdir "$scratch/area"
cp "$2/examples/FILES.BBS" "$scratch/area/"
chown -R "$uid:$uid" "$scratch/area"
chmod u+w "$scratch/area/FILES.BBS"
for words in "" "pcb" "view --preview"; do
  # shellcheck disable=SC2086
  err=$(cd "$scratch/area" && env -u HOME -u QUILL_ROOT -u XDG_CONFIG_HOME -u XDG_STATE_HOME \
    setpriv --reuid="$uid" --regid="$uid" --clear-groups -- "$scratch/quill" $words 2>&1 </dev/null >/dev/null)
  status=$?
  [ "$status" = 1 ] || fail "quill $words with no home: exit code $status ($err)"
  [ "$err" = "quill: no home directory to keep the settings in: set HOME, or QUILL_ROOT to a directory" ] ||
    fail "quill $words with no home: standard error: $err"
done
[ "$(ls -A "$scratch/area")" = FILES.BBS ] || fail "left in the area: $(ls -A "$scratch/area")"
cmp -s "$scratch/area/FILES.BBS" "$2/examples/FILES.BBS" || fail "the list changed"
# --version and the help need no files.
(cd "$scratch/area" && env -u HOME setpriv --reuid="$uid" --regid="$uid" --clear-groups -- "$scratch/quill" --version \
  >/dev/null 2>&1) || fail "quill --version with no home failed"
echo "no home: ok"
