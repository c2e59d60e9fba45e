#!/usr/bin/env bash
# quill.exe's nightly job as the README and README.txt print it, run under
# wine exactly as written: the scheduled task's command line (the /tr
# argument) is handed to cmd as it stands, in a C:\BBS made for it, and the
# run must have used the settings in C:\BBS\QUILL (its separator in every
# area, its files.2, a log with nothing in it, nothing in %APPDATA%). Then
# the same run with no folder for the files at all (APPDATA, LOCALAPPDATA
# and USERPROFILE unset): exit status 1, a line saying what to set, and
# nothing written in the file area.
#
#   scripts/windows-nightly-checks.sh [windows build dir] [linux quill]
#
# The Windows build must have made its package texts (README.txt); given a
# Linux build, the converted lists are compared with its. QUILL_EXE names
# another quill.exe to check. Skips (exit 0,
# under CI=true a failure) where wine or quill.exe is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
buildDir=${1:-build-windows}
nativeQuill=${2:-}
exe=${QUILL_EXE:-$source/$buildDir/quill.exe}
readmeTxt=$source/$buildDir/package/README.txt
[ -n "$nativeQuill" ] && nativeQuill=$(realpath "$nativeQuill")

skip() {
  if [ "${CI:-}" = true ]; then echo "windows nightly checks: $*" >&2; exit 1; fi
  echo "windows nightly checks skipped: $*"
  exit 0
}
[ -f "$exe" ] || skip "no $exe (build the Windows program first)"
[ -f "$readmeTxt" ] || skip "no $readmeTxt (the Windows build makes it)"
command -v flock >/dev/null || skip "no flock (util-linux)"
source scripts/wine-prefix.sh
[ -n "$QUILL_WINE" ] || skip "no wine"

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The task's command: what stands between the quotes after /tr on the
# schtasks line of a text (README.md's, README.txt's with its CR LF).
task_command() {
  local line
  line=$(sed 's/\r$//' "$1" | grep -E '^ *schtasks /create .* /tr "' | head -n 1)
  [ -n "$line" ] || fail "$1 has no schtasks line"
  sed -E 's/^.* \/tr "(.*)"$/\1/' <<<"$line"
}

# C:\BBS is the same folder for every run in this wine prefix: one run of
# this script at a time.
drive=$WINEPREFIX/drive_c
exec 9>"$drive/.quill-nightly.lock"
flock 9
bbs=$drive/BBS
rm -rf "$bbs"
trap 'rm -rf "$work" "$bbs"' EXIT

# The board: two areas, the settings in C:\BBS\QUILL, the areas file as
# Notepad writes it (CR LF), and no settings in the account's %APPDATA%.
# Both in the counter layout, so a run that goes well has nothing to say.
lists=(tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs examples/FILES.BBS)
prepare_board() {
  rm -rf "$bbs"
  mkdir -p "$bbs/QUILL" "$bbs/FILES/AREA1" "$bbs/FILES/Área 2"
  cp "$exe" "$bbs/quill.exe"
  cp examples/quill.cfg "$bbs/QUILL/quill.cfg"
  cp "${lists[0]}" "$bbs/FILES/AREA1/FILES.BBS"
  cp "${lists[1]}" "$bbs/FILES/Área 2/files.bbs"
  printf 'C:\\BBS\\FILES\\AREA1\r\nC:\\BBS\\FILES\\Área 2\r\n' >"$bbs/areas.txt"
}
appdata=$(ls -d "$drive"/users/*/AppData/Roaming 2>/dev/null | head -n 1)
[ -n "$appdata" ] || fail "the wine prefix has no AppData\\Roaming"
rm -rf "$appdata/quill"

# The separator line the settings give, as the Linux build writes it.
if [ -n "$nativeQuill" ]; then
  mkdir -p "$work/native/root"
  cp examples/quill.cfg "$work/native/root/"
  cp "${lists[0]}" "$work/native/one.bbs"
  cp "${lists[1]}" "$work/native/two.bbs"
  QUILL_ROOT=$work/native/root "$nativeQuill" -q pcb "$work/native/one.bbs" "$work/native/two.bbs" >/dev/null
fi

for text in README.md "$readmeTxt"; do
  command=$(task_command "$text")
  echo "== the task's command in $(basename "$text"): $command"
  prepare_board
  # As schtasks starts it: cmd with the words of the line (wine joins them
  # with blanks again, as Windows passes a command line).
  read -r -a words <<<"$command"
  [ "${words[0]}" = cmd ] || fail "the task's command does not start with cmd: $command"
  (cd "$drive" && "$QUILL_WINE" "${words[@]}" </dev/null >"$work/out.txt" 2>&1) ||
    fail "the task's command ended with exit status $?: $(cat "$work/out.txt") $(cat "$bbs/quill.log" 2>/dev/null)"
  [ -f "$bbs/quill.log" ] || fail "no C:\\BBS\\quill.log"
  [ ! -s "$bbs/quill.log" ] || fail "the log is not empty: $(cat "$bbs/quill.log")"
  [ -s "$bbs/QUILL/files.2" ] || fail "no files.2 in C:\\BBS\\QUILL: the run did not use QUILL_ROOT"
  [ ! -e "$appdata/quill" ] || fail "the run wrote to %APPDATA%\\quill: $(ls -R "$appdata/quill")"
  separator=$(head -c 9 examples/quill.cfg | tail -c 8)
  for list in "$bbs/FILES/AREA1/FILES.BBS" "$bbs/FILES/Área 2/files.bbs"; do
    LC_ALL=C grep -qF "$separator" "$list" || fail "$list has no separator of C:\\BBS\\QUILL\\quill.cfg"
  done
  if [ -n "$nativeQuill" ]; then
    cmp "$work/native/one.bbs" "$bbs/FILES/AREA1/FILES.BBS" || fail "AREA1 differs from the Linux build's"
    cmp "$work/native/two.bbs" "$bbs/FILES/Área 2/files.bbs" || fail "Área 2 differs from the Linux build's"
  fi
  echo "   exit status 0, both areas converted with C:\\BBS\\QUILL's settings, files.2 there, an empty log"
done

echo "== no folder for the files: APPDATA, LOCALAPPDATA and USERPROFILE unset"
# Wine gives a Windows program these from the registry, whatever the Unix
# environment holds: cmd unsets them for the run.
prepare_board
area=$bbs/FILES/AREA1
for words in "" "pcb" "/s" "view --preview"; do
  set +e
  (cd "$area" && "$QUILL_WINE" cmd /c "set APPDATA=&& set LOCALAPPDATA=&& set USERPROFILE=&& set QUILL_ROOT=&& C:\\BBS\\quill.exe $words" \
    </dev/null >"$work/out.txt" 2>"$work/err.txt")
  status=$?
  set -e
  [ "$status" = 1 ] || fail "quill $words with no folder: exit status $status ($(cat "$work/err.txt"))"
  grep -qF "quill: no folder to keep the settings in: set APPDATA and LOCALAPPDATA (or USERPROFILE), or QUILL_ROOT" \
    "$work/err.txt" || fail "quill $words with no folder said: $(cat "$work/err.txt")"
  [ "$(ls -A "$area")" = FILES.BBS ] || fail "quill $words with no folder left in the area: $(ls -A "$area")"
  cmp -s "$area/FILES.BBS" "${lists[0]}" || fail "quill $words with no folder changed the list"
done
[ ! -e "$appdata/quill" ] || fail "%APPDATA%\\quill was written"
echo "   exit status 1 and the line for each mode; the area holds its list alone, unchanged"
echo "windows nightly checks: ok"
