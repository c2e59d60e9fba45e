#!/usr/bin/env bash
# quill.exe as a user meets it, under wine inside tmux: wine's console draws
# on the terminal it runs in, so the pane shows what a console window would.
# The cells path is forced (wine takes the VT mode but shows the escape
# bytes as text). Checked: a pcb conversion of a real list (its screen, the
# list's own spelling kept, and, given a Linux build, the same bytes as it
# writes); a setup session with real keys, its settings file byte for byte;
# Ctrl-C in the setup ending with 255 and saving nothing; the plain-text
# mode with output redirected.
#
#   scripts/windows-program-checks.sh [windows build dir] [linux quill]
#
# Skips (exit 0, under CI=true a failure) where wine, tmux or quill.exe is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
buildDir=${1:-build-windows}
nativeQuill=${2:-}
exe=$source/$buildDir/quill.exe
[ -n "$nativeQuill" ] && nativeQuill=$(realpath "$nativeQuill")

skip() {
  if [ "${CI:-}" = true ]; then echo "windows program checks: $*" >&2; exit 1; fi
  echo "windows program checks skipped: $*"
  exit 0
}
wine --version >/dev/null 2>&1 || skip "no wine"
command -v tmux >/dev/null || skip "no tmux"
[ -f "$exe" ] || skip "no $exe (run scripts/windows-cross-test.sh first)"

source scripts/wine-prefix.sh
source tests/support/tmux_lib.sh
fail() { echo "FAIL: $*" >&2; tmux_text >&2; exit 1; }

work=$TMUX_WORK
root=$work/root
mkdir -p "$root" "$work/area"
# The wrapper is the command tmux runs: wine with quill.exe, the cells
# path, and the drive root standing in a scratch directory.
cat >"$work/quill" <<WRAP
#!/bin/sh
QUILL_ROOT=$root QUILL_CONSOLE=cells exec wine "$exe" "\$@"
WRAP
chmod +x "$work/quill"
# tmux sends End as ESC [ 4 ~, which wine's console drops; ESC [ F it takes.
send_end() { tmux_keys -H 1b 5b 46; }

tmux_begin

echo "== conversion"
list=/work/shared/corpus/files_bbs/files_bbs-night_owl_7-1992.bbs
[ -f "$list" ] || list=$(ls "$source"/../shared/corpus/files_bbs/*.bbs | head -1)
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

echo "== plain text, output redirected"
(cd "$work" && "$work/quill" '?' >"$work/help.txt")
grep -qF 'aLSo uSe /S FoR eaSY SeTuP !' "$work/help.txt" || fail "help text not printed: $(cat "$work/help.txt")"
if grep -q $'\e' "$work/help.txt"; then fail "escape bytes in the redirected output"; fi

echo "windows program checks: ok"
