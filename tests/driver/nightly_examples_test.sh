#!/usr/bin/env bash
# The package's nightly examples (packaging/examples: the cron.d line and
# the systemd service's command) run as they stand, as the account they
# name: a board of two areas under a scratch /bbs, the examples' paths and
# account put in place as the sysop is told to, every list converted with
# the board's settings, the cron line's log empty.
# Arguments: the quill binary, the source directory.
set -u
source "$2/tests/driver/common.sh"
[ "$(id -u)" = 0 ] || { echo "needs root to run as the board's account: skipped"; exit 77; }
command -v setpriv >/dev/null || { echo "setpriv is missing: skipped"; exit 77; }
src=$2
examples=$src/packaging/examples
uid=54321
while getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done

chmod 755 "$scratch"
cp "$1" "$scratch/quill"
if [ "$(head -c 2 "$1")" = "#!" ] && ! setpriv --reuid="$uid" --regid="$uid" --clear-groups -- "$scratch/quill" --version >/dev/null 2>&1; then
  echo "the program is a wrapper that user $uid cannot run from here: skipped"
  exit 77
fi
board=$scratch/bbs
# The commands with the sysop's folders, and this build's quill.
localised() { sed -e "s#/bbs/#$board/#g" -e "s#/usr/bin/quill#$scratch/quill#g"; }
prepare() {
  rm -rf "$board"
  mkdir -p "$board/quill" "$board/files/games" "$board/files/Utils"
  cp "$src/examples/quill.cfg" "$board/quill/"
  cp "$src/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs" "$board/files/games/FILES.BBS"
  cp "$src/examples/FILES.BBS" "$board/files/Utils/files.bbs"
  chown -R "$uid:$uid" "$board"
}
converted() {
  local list
  for list in "$board/files/games/FILES.BBS" "$board/files/Utils/files.bbs"; do
    [ "$(stat -c %u "$list")" = "$uid" ] || fail "$1: $list is no longer the account's"
    LC_ALL=C grep -qF "$(head -c 9 "$src/examples/quill.cfg" | tail -c 8)" "$list" || fail "$1: $list has no separator of the settings"
  done
  [ -s "$board/quill/files.2" ] || fail "$1: no files.2 in QUILL_ROOT"
}

# The cron.d line: minute hour day month weekday USER COMMAND.
line=$(grep -E '^[0-9]' "$examples/quill.cron")
[ "$(awk '{ print $6 }' <<<"$line")" = bbs ] || fail "the cron line names no account bbs: $line"
command=$(cut -d' ' -f7- <<<"$line" | localised)
prepare
setpriv --reuid="$uid" --regid="$uid" --clear-groups -- env -i PATH=/usr/bin:/bin sh -c "$command" ||
  fail "the cron line ended with $?: $command"
[ -f "$board/quill/quill.log" ] && [ ! -s "$board/quill/quill.log" ] || fail "the cron log: $(cat "$board/quill/quill.log" 2>&1)"
converted "the cron line"

# The service: its account, environment and command.
service=$examples/quill-nightly.service
[ "$(sed -n 's/^User=//p' "$service")" = bbs ] || fail "the service names no User=bbs"
root=$(sed -n 's/^Environment=QUILL_ROOT=//p' "$service" | localised)
exec_start=$(sed -n 's/^ExecStart=//p' "$service" | localised)
prepare
eval "words=($exec_start)"
setpriv --reuid="$uid" --regid="$uid" --clear-groups -- env -i PATH=/usr/bin:/bin QUILL_ROOT="$root" "${words[@]}" \
  2>"$scratch/journal" || fail "the service's command ended with $?: $(cat "$scratch/journal")"
[ ! -s "$scratch/journal" ] || fail "the service's command said: $(cat "$scratch/journal")"
converted "the service"
grep -qx 'OnCalendar=\*-\*-\* 04:30:00' "$examples/quill-nightly.timer" || fail "the timer does not start at 04:30"
echo "nightly examples: ok"
