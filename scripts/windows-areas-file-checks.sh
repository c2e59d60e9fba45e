#!/usr/bin/env bash
# quill.exe under wine reading areas files as Windows tools write them, for
# a folder whose name is not ASCII ("Übersicht"): Notepad's UTF-8 with a
# byte-order mark, PowerShell's UTF-16 (`>`, Out-File), Notepad's "ANSI"
# (code page 1252), and a pipe in the console's OEM code page, as
# `dir /s /b files.bbs | quill --areas=-` carries it on Windows (wine's own
# cmd writes its pipes in the ANSI code page, so the pipe's bytes are
# written here). Each run must convert the area's list, exit 0 and say so.
#
#   scripts/windows-areas-file-checks.sh [windows build dir]
#
# Skips (exit 0, under CI=true a failure) where wine or quill.exe is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
exe=$source/${1:-build-windows}/quill.exe

skip() {
  if [ "${CI:-}" = true ]; then echo "windows areas-file checks: $*" >&2; exit 1; fi
  echo "windows areas-file checks skipped: $*"
  exit 0
}
wine --version >/dev/null 2>&1 || skip "no wine"
[ -f "$exe" ] || skip "no $exe (run scripts/windows-cross-test.sh first)"
source scripts/wine-prefix.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
list=$source/tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs
mkdir -p "$work/root" "$work/Übersicht"
cp examples/quill.cfg "$work/root/"
# Wine shows the Linux root as drive Z:.
folder="Z:${work//\//\\}\\"
# The locale fixes wine's code pages: ANSI 1252, OEM 437.
quill() { QUILL_ROOT="${folder}root" LC_ALL=C.UTF-8 wine "$exe" -v "$@"; }

# The areas file's text, "Z:\...\Übersicht" and a comment, CR LF.
line() { printf '%s%s\r\n# the board\r\n' "$folder" "$1"; }
line 'Übersicht' >"$work/utf8.txt"
{ printf '\xEF\xBB\xBF'; cat "$work/utf8.txt"; } >"$work/bom.txt"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$work/utf8.txt"; } >"$work/utf16.txt"
line $'\xDC''bersicht' >"$work/ansi.txt"

check() {
  local name=$1 status=$2 said=$3
  [ "$status" = 0 ] || fail "$name: exit code $status: $said"
  grep -q 'bersicht: converted in the counter layout: 181 lines, 48 entries' <<<"$said" || fail "$name: $said"
  cmp -s "$list" "$work/Übersicht/FILES.BBS" && fail "$name: the list is unchanged"
  echo "$name: ok"
}
for name in bom utf16 ansi; do
  install -m 644 "$list" "$work/Übersicht/FILES.BBS"
  status=0
  said=$(quill --areas="${folder}$name.txt" 2>&1 </dev/null) || status=$?
  check "$name" "$status" "$said"
done
install -m 644 "$list" "$work/Übersicht/FILES.BBS"
status=0
said=$(line $'\x9A''bersicht' | quill --areas=- 2>&1) || status=$?
check "OEM pipe" "$status" "$said"
