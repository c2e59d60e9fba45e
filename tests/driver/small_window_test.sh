#!/usr/bin/env bash
# Terminals the screen does not fit, and terminals terminfo does not know.
# In a 60x20 window the setup shows the size notice, drops the keys typed
# meanwhile and waits; grown to 80x25 it draws its screen whole and goes
# on. The conversion never waits: it converts with the notice in place of
# its screen. With TERM unset or unknown the setup runs on the built-in
# ANSI tables; TERM=dumb is still the plain-text mode.
# Arguments: the quill binary, the source directory.
set -u
quill=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
TMUX_COLUMNS=60 TMUX_ROWS=20
source "$2/tests/support/tmux_lib.sh"
command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }
source "$2/tests/driver/common.sh"

export QUILL_ROOT=$scratch/root
mkdir "$QUILL_ROOT" "$scratch/area"
export TMUX_ENV="QUILL_ROOT=$QUILL_ROOT"
notice="quill needs a window of 80 x 25; this one is 60 x 20. Make it larger to see the screen."
joined() { tmux_text | sed 's/ *$//' | tr '\n' ' ' | tr -s ' ' | sed 's/ $//'; }
tmux_begin

tmux_run "$scratch/area" "$quill" /s
tmux_wait_for "this one is 60 x 20." 10 || fail "setup in 60x20: no size notice"
[ "$(joined)" = "$notice" ] || fail "setup in 60x20: the window shows more than the notice: $(joined)"
# Typed blind, these would save and quit; they must be dropped, now and
# once the menu is drawn.
tmux_keys End Enter
tmux_input_read || fail "setup in 60x20: the keys typed were not read"
tmux_resize 80 25
tmux_wait_for "SaVe & QuiT" 10 || fail "setup grown to 80x25: main menu not drawn"
tmux_wait_settled || fail "setup grown to 80x25: the menu did not settle"
[ -f "$TMUX_WORK/exit" ] && fail "setup in 60x20: keys acted behind the notice (exit $(cat "$TMUX_WORK/exit"))"
tmux_text | grep -qF "this one is" && fail "setup grown to 80x25: the notice is still there"
tmux_keys End Enter
tmux_wait_exit 10 || fail "Save & Quit did not end the setup"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "setup: exit code $TMUX_EXIT_CODE"
[ "$(stat -c %s "$QUILL_ROOT/quill.cfg")" = 107 ] || fail "setup: the settings were not saved"
tmux_stty_restored || fail "setup: the terminal mode was not restored"

tmux_resize 60 20
printf 'Header\r\nFILE1.ZIP    [01]  First\r\n' >"$scratch/area/FILES.BBS"
cp "$scratch/area/FILES.BBS" "$scratch/before"
tmux_run "$scratch/area" "$quill" pcb
tmux_wait_exit 10 || fail "conversion in 60x20 waited"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "conversion in 60x20: exit code $TMUX_EXIT_CODE"
cmp -s "$scratch/area/FILES.BBS" "$scratch/before" && fail "conversion in 60x20: the list is unchanged"
[ "$(joined)" = "$notice" ] || fail "conversion in 60x20: the window does not show the notice: $(joined)"

tmux_resize 80 25
for term in unset nosuchterminal; do
  if [ $term = unset ]; then
    tmux_run "$scratch/area" env -u TERM "$quill" /s
  else
    tmux_run "$scratch/area" env TERM=$term "$quill" /s
  fi
  tmux_wait_for "SaVe & QuiT" 10 || fail "setup with TERM $term: no main menu"
  tmux_ansi | grep -qF $'\e[' || fail "setup with TERM $term: no colours"
  tmux_keys End Enter
  tmux_wait_exit 10 || fail "setup with TERM $term: Save & Quit did not end it"
  [ "$TMUX_EXIT_CODE" = 0 ] || fail "setup with TERM $term: exit code $TMUX_EXIT_CODE"
  tmux_stty_restored || fail "setup with TERM $term: the terminal mode was not restored"
done

tmux_run "$scratch/area" env TERM=dumb "$quill" /s
tmux_wait_exit 10 || fail "setup with TERM=dumb did not end"
[ "$TMUX_EXIT_CODE" = 1 ] || fail "setup with TERM=dumb: exit code $TMUX_EXIT_CODE"
tmux_text | grep -qF "the setup needs a terminal" || fail "setup with TERM=dumb: no reason given"
echo "ok"
