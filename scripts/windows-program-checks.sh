#!/usr/bin/env bash
# quill.exe as a user meets it, under wine inside tmux: wine's console draws
# on the terminal it runs in, so the pane shows what a console window would.
# The cells path is forced (wine takes the VT mode but shows the escape
# bytes as text). Checked: a pcb conversion of a real list from tests/data
# (its screen, the list's own spelling kept, and, given a Linux build, the
# same bytes as it writes); the mode words as cmd passes them (?, /? and
# /S; '?' with its quotes is refused and converts nothing); a setup session
# with real keys, its settings file byte for byte; Ctrl-C in the setup
# ending with 255 and saving nothing; the size notice in a 70x20 console;
# the About screen's time against its pauses; the viewer answering each
# key before the next (j, End, Home, q); the -v line naming a folder in
# three scripts on the console; a failure line naming a
# folder in three scripts, on the console and in a redirected log whose
# lines all end with CR LF; the plain-text mode with output redirected;
# and, given a Linux build, a 3.7 MB pcb conversion against it: the same
# bytes (its time printed).
#
#   scripts/windows-program-checks.sh [windows build dir] [linux quill]
#
# QUILL_EXE names another quill.exe to check. Skips (exit 0, under CI=true
# a failure) where wine, tmux or quill.exe is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
buildDir=${1:-build-windows}
nativeQuill=${2:-}
exe=${QUILL_EXE:-$source/$buildDir/quill.exe}
[ -n "$nativeQuill" ] && nativeQuill=$(realpath "$nativeQuill")

skip() {
  if [ "${CI:-}" = true ]; then echo "windows program checks: $*" >&2; exit 1; fi
  echo "windows program checks skipped: $*"
  exit 0
}
command -v tmux >/dev/null || skip "no tmux"
[ -f "$exe" ] || skip "no $exe (run scripts/windows-cross-test.sh first)"
source scripts/wine-prefix.sh
[ -n "$QUILL_WINE" ] || skip "no wine"
source tests/support/tmux_lib.sh
fail() { echo "FAIL: $*" >&2; tmux_text >&2; exit 1; }

work=$TMUX_WORK
root=$work/root
mkdir -p "$root" "$work/area"
# The wrapper is the command tmux runs: wine with quill.exe, the cells
# path, and the drive root standing in a scratch directory (unless the
# caller sets one). Wine takes the environment and the console's text in
# the locale's character set.
cat >"$work/quill" <<WRAP
#!/bin/sh
QUILL_ROOT=\${QUILL_ROOT:-$root} QUILL_CONSOLE=cells LC_ALL=C.UTF-8 exec "$QUILL_WINE" "$exe" "\$@"
WRAP
chmod +x "$work/quill"
# tmux sends End as ESC [ 4 ~, which wine's console drops; ESC [ F it takes.
send_end() { tmux_keys -H 1b 5b 46; }

tmux_begin

echo "== conversion"
list=$source/tests/data/files_bbs/files_bbs-night_owl_7-1992.bbs
install -m 644 "$list" "$work/area/Files.Bbs"
tmux_run "$work/area" "$work/quill" pcb
tmux_wait_exit 60 || fail "the conversion did not end"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "conversion exit code $TMUX_EXIT_CODE"
text=$(tmux_text)
row() { sed -n "${1}p" <<<"$text" | sed 's/ *$//'; }
[ "$(row 1)" = '(■[≡QuiLL V0.3≡]■)      (C) 2026 QuiLL-CReW!      -─═φ GHoSTS oF THe WiRe φ═─-' ] || fail "row 1: $(row 1)"
[ "$(row 4)" = '<∙∙∙∙∙∙∙∙∙■∙∙∙∙∙∙∙∙∙>        MeTHoD : CoNVeRT & SePeRaToR' ] || fail "row 4: $(row 4)"
[ "$(row 5)" = '█████████████████████' ] || fail "row 5: $(row 5)"
[ "$(row 8)" = '<∙∙∙∙∙∙∙∙∙■∙∙∙∙∙∙∙∙∙>        MeTHoD : PCBoaRD-CoLoR-CoNVeRT' ] || fail "row 8: $(row 8)"
[ "$(row 9)" = '█████████████████████' ] || fail "row 9: $(row 9)"
[ "$(row 11)" = 'DoNe.' ] || fail "row 11: $(row 11)"
# The bar in white on blue (attribute 1Fh), as the cells carry it.
tmux_ansi | sed -n 5p | grep -qF $'\e[97m\e[44m' || fail "bar not white on blue: $(tmux_ansi | sed -n 5p | cat -v)"
[ "$(ls "$work/area")" = Files.Bbs ] || fail "the list's name or neighbours changed: $(ls -A "$work/area")"
if [ -n "$nativeQuill" ]; then
  mkdir -p "$work/native/root"
  install -m 644 "$list" "$work/native/FILES.BBS"
  (cd "$work/native" && QUILL_ROOT="$work/native/root" "$nativeQuill" pcb >/dev/null)
  cmp "$work/native/FILES.BBS" "$work/area/Files.Bbs" || fail "the list differs from the Linux build's"
  cmp "$work/native/root/files.2" "$root/files.2" || fail "the work file differs from the Linux build's"
fi

echo "== setup session"
settings=$root/quill.cfg
menu_shown() { tmux_wait_for "SaVe & QuiT" 20 || fail "main menu not shown"; }
tmux_run "$work" "$work/quill" /s
menu_shown
tmux_keys Enter
tmux_wait_for "eNTeR YouR SePeRaToR-LiNe" || fail "no line editor"
tmux_literal "-- quill --"
tmux_keys F1 F9 BSpace F3
sleep 0.3
tmux_keys Enter
menu_shown
tmux_keys Down Enter
tmux_wait_for "YeLLoW" || fail "no colour list"
tmux_keys Down Down Down Down Down Enter
menu_shown
send_end
tmux_keys Enter
tmux_wait_exit 20 || fail "the setup did not end"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "setup exit code $TMUX_EXIT_CODE"
tmux_text | grep -qF "THNX FoR USiNG MY AWFuL TooL :)" || fail "no goodbye line"
expected=$work/expected.cfg
{
  printf '\022-- QUILL --\372\376     '
  head -c 54 /dev/zero
  printf '\016\00233'
  head -c 30 /dev/zero
} >"$expected"
cmp "$expected" "$settings" || { od -An -tx1 "$settings" >&2; fail "settings file differs"; }

echo "== Ctrl-C"
cp "$settings" "$work/before.cfg"
tmux_run "$work" "$work/quill" /s
menu_shown
tmux_keys Down Enter
tmux_wait_for "YeLLoW" || fail "no colour list"
tmux_keys Down C-c
tmux_wait_exit 20 || fail "Ctrl-C did not end the setup"
[ "$TMUX_EXIT_CODE" = 255 ] || fail "Ctrl-C gave exit code $TMUX_EXIT_CODE"
cmp -s "$work/before.cfg" "$settings" || fail "Ctrl-C changed the settings file"
[ -z "$(ls -A "$root" | grep -v '^quill.cfg$\|^files.2$')" ] || fail "left behind in the root: $(ls -A "$root")"

echo "== the mode words as cmd passes them"
install -m 644 "$list" "$work/area/Files.Bbs"
# Each leaves the list as it was: the help, the setup, and a word that is
# no mode (the single quotes reach the program as part of it).
unchanged() { cmp -s "$list" "$work/area/Files.Bbs" || fail "quill $1 changed the list"; }
for word in '?' '/?'; do
  tmux_run "$work/area" "$work/quill" "$word"
  tmux_wait_exit 30 || fail "quill $word did not end"
  [ "$TMUX_EXIT_CODE" = 0 ] || fail "quill $word: exit code $TMUX_EXIT_CODE"
  tmux_text | grep -qF 'aLSo uSe /S FoR eaSY SeTuP !' || fail "quill $word showed no help screen"
  unchanged "$word"
done
tmux_run "$work/area" "$work/quill" /S
menu_shown
tmux_keys C-c
tmux_wait_exit 20 || fail "Ctrl-C did not end quill /S"
[ "$TMUX_EXIT_CODE" = 255 ] || fail "quill /S: exit code $TMUX_EXIT_CODE after Ctrl-C"
unchanged /S
tmux_run "$work/area" "$work/quill" "'?'"
tmux_wait_exit 30 || fail "quill '?' did not end"
[ "$TMUX_EXIT_CODE" = 2 ] || fail "quill '?': exit code $TMUX_EXIT_CODE, not 2"
unchanged "'?'"

echo "== the size notice in a 70x20 console"
# Wine's console keeps the size it started with (it sends no size change
# when its terminal is resized), so growing the window is for a real
# console to show; the front end's tests cover it.
tmux_resize 70 20
tmux_run "$work" "$work/quill" /s
tmux_wait_for "quill needs a window of 80 x 25; this one is 70 x 20. Make it larger" 20 ||
  fail "no size notice in 70x20"
tmux_text | grep -qF "SaVe & QuiT" && fail "the menu is drawn under the notice"
tmux_keys C-c
tmux_wait_exit 20 || fail "Ctrl-C did not end the setup under the notice"
[ "$TMUX_EXIT_CODE" = 255 ] || fail "Ctrl-C under the notice gave exit code $TMUX_EXIT_CODE"
tmux_resize 80 25

echo "== the About screen keeps the time of its pauses"
# 246 pauses of 50 ms: 12.3 s from the key to the menu drawn again.
tmux_run "$work" "$work/quill" /s
menu_shown
tmux_keys Down Down Down
sleep 0.5
start=$(date +%s%N)
tmux_keys Enter
while tmux_text | grep -qF "SaVe & QuiT"; do
  [ $(( $(date +%s%N) - start )) -lt 5000000000 ] || fail "the About screen did not start"
  sleep 0.01
done
while ! tmux_text | grep -qF "SaVe & QuiT"; do
  [ $(( $(date +%s%N) - start )) -lt 30000000000 ] || fail "the About screen did not end"
  sleep 0.01
done
aboutMs=$(( ($(date +%s%N) - start) / 1000000 ))
echo "   the About screen took $aboutMs ms (its pauses: 12300 ms)"
[ "$aboutMs" -ge 12300 ] && [ "$aboutMs" -le 12600 ] || fail "the About screen took $aboutMs ms, not 12.3 s (+0.3)"
tmux_keys C-c
tmux_wait_exit 20 || fail "Ctrl-C did not end the setup"

echo "== the viewer answers every key, and each at once"
# Each j moves the view a row, and the status row shows it before the next
# key is sent: a console that fell behind (a repaint queued per size
# change) would fail the wait. Times are the benchmark's to judge
# (bench/wine_viewer_bench.sh).
install -m 644 "$list" "$work/area/Files.Bbs"
tmux_run "$work/area" "$work/quill" view
tmux_wait_for "Row 1 of" 30 || fail "the viewer showed no status row"
for row in 2 3 4 5 6 7 8 9 10 11; do
  tmux_keys j
  tmux_wait_for "Row $row of" 10 || fail "the viewer did not reach row $row after a j"
done
tmux_keys G
tmux_wait_for "100%" 10 || fail "End did not reach the end"
tmux_keys g
tmux_wait_for "Row 1 of" 10 || fail "Home did not go back to row 1"
tmux_keys q
tmux_wait_exit 20 || fail "q did not leave the viewer"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "the viewer: exit code $TMUX_EXIT_CODE"

echo "== the -v line on the console names the area in its own script"
folder="Ünterhaltung ü 文件"
mkdir -p "$work/$folder"
install -m 644 "$list" "$work/$folder/FILES.BBS"
tmux_run "$work" "$work/quill" -v --entries=name pcb "$work/$folder"
tmux_wait_exit 60 || fail "the -v conversion did not end"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "the -v conversion: exit code $TMUX_EXIT_CODE"
tmux_text | tr -d '\n' | grep -qF "$work/$folder: converted in the name layout: " || fail "the -v line lost the folder's name"

echo "== a failure line naming a folder in three scripts"
# QUILL_ROOT names a folder that is not there: the working file cannot be
# written, the list stays, and the line names the folder as it is.
folder="Área de Ficheiros ü 文件"
install -m 644 "$list" "$work/area/Files.Bbs"
tmux_run "$work/area" env QUILL_ROOT="$work/$folder" "$work/quill" pcb
tmux_wait_exit 60 || fail "the failing conversion did not end"
[ "$TMUX_EXIT_CODE" = 1 ] || fail "the failing conversion: exit code $TMUX_EXIT_CODE"
# The screen shows the name in CP437 ("?rea ..."); only the line on standard
# error can name it whole. Joined, as the console may wrap it where wine
# and tmux count the width of 文件 differently.
tmux_text | tr -d '\n' | grep -qF "$work/$folder" || fail "the failure line on the console lost the folder's name"
unchanged "pcb (failing)"
(cd "$work/area" && QUILL_ROOT="$work/$folder" "$work/quill" pcb >"$work/convert.log" 2>&1) && fail "the redirected failing run succeeded"
grep -F "quill: " "$work/convert.log" | grep -qF "$work/$folder" || fail "the log's failure line lost the folder's name: $(cat -v "$work/convert.log")"

echo "== one line end in redirected output"
(cd "$work" && "$work/quill" '?' >"$work/help.txt")
grep -qF 'aLSo uSe /S FoR eaSY SeTuP !' "$work/help.txt" || fail "help text not printed: $(cat "$work/help.txt")"
if grep -q $'\e' "$work/help.txt"; then fail "escape bytes in the redirected output"; fi
(cd "$work" && "$work/quill" --help >"$work/usage.txt" && "$work/quill" --version >"$work/version.txt")
# The viewer's canvas is a list's drawing, printed with its own line ends.
install -m 644 "$list" "$work/area/Files.Bbs"
(cd "$work/area" && "$work/quill" view >"$work/view.txt")
[ "$(grep -c '' "$work/view.txt")" -gt 100 ] || fail "quill view printed $(wc -l <"$work/view.txt") lines"
if grep -q $'\r$' "$work/view.txt"; then fail "the printed canvas got CR LF line ends"; fi
for log in convert.log help.txt usage.txt version.txt; do
  [ -s "$work/$log" ] || fail "$log is empty"
  # Every line ends with CR LF, the last one too.
  if grep -qv $'\r$' "$work/$log" || [ "$(tail -c 1 "$work/$log" | od -An -tx1 | tr -d ' ')" != 0a ]; then
    fail "$log has a line that does not end with CR LF: $(grep -v $'\r$' "$work/$log" | head -3 | cat -A)"
  fi
done

if [ -n "$nativeQuill" ]; then
  echo "== a 3.7 MB pcb conversion against the Linux build"
  big=$work/big
  mkdir -p "$big/native/root" "$big/windows/root"
  cp "$source/examples/quill.cfg" "$big/native/root/"
  cp "$source/examples/quill.cfg" "$big/windows/root/"
  while [ "$(stat -c %s "$big/list" 2>/dev/null || echo 0)" -lt 3700000 ]; do cat "$source"/tests/data/files_bbs/*.bbs >>"$big/list"; done
  ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
  # The best of five runs of a command in a directory, in ms; the list
  # ($big/list unless named) is put back before each.
  best() {
    local dir=$1 fastest=
    shift
    for _ in 1 2 3 4 5; do
      cp "${BEST_LIST:-$big/list}" "$dir/FILES.BBS"
      local begin
      begin=$(date +%s%N)
      (cd "$dir" && QUILL_ROOT="$dir/root" "$@" >/dev/null)
      local took
      took=$(ms "$begin")
      [ -z "$fastest" ] || [ "$took" -lt "$fastest" ] && fastest=$took
    done
    echo "$fastest"
  }
  linuxMs=$(best "$big/native" "$nativeQuill" pcb)
  # Wine's start-up, as the conversion pays it: the same conversion over a
  # list of one line.
  head -n 1 "$big/list" >"$big/line"
  startMs=$(BEST_LIST=$big/line best "$big/windows" "$work/quill" pcb)
  wineMs=$(best "$big/windows" "$work/quill" pcb)
  cmp -s "$big/native/FILES.BBS" "$big/windows/FILES.BBS" || fail "the 3.7 MB list differs from the Linux build's"
  # The times are a figure to read, not a check: a few milliseconds of a
  # busy machine would decide it (speed is the benchmarks' to judge).
  echo "   $(stat -c %s "$big/list") bytes: Linux $linuxMs ms, wine $wineMs ms (start-up $startMs ms)"
  # On the console, paced (the fade) and drawn, for the record.
  cp "$big/list" "$big/windows/FILES.BBS"
  begin=$(date +%s%N)
  tmux_run "$big/windows" env QUILL_ROOT="$big/windows/root" "$work/quill" pcb
  tmux_wait_exit 120 || fail "the 3.7 MB conversion on the console did not end"
  echo "   on the console: $(ms "$begin") ms"
  [ "$TMUX_EXIT_CODE" = 0 ] || fail "the 3.7 MB conversion on the console: exit code $TMUX_EXIT_CODE"
fi

echo "windows program checks: ok"
